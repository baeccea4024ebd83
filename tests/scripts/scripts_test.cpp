// The set-up commands of the checkout, run as a user runs them, with the
// system's package and build tools replaced by stand-ins that record what
// they are asked.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <string>

namespace {

const QString source_dir = QDir::cleanPath(QString(VORNPAD_DATA_DIR) + "/..");

class Scripts : public ::testing::Test {
protected:
    // The scripts read VORNPAD_WERROR and VORNPAD_JOBS; the run that builds
    // these tests may have set them, so each test starts without them.
    Scripts() : werror_(saved("VORNPAD_WERROR")), jobs_(saved("VORNPAD_JOBS")) {
        qunsetenv("VORNPAD_WERROR");
        qunsetenv("VORNPAD_JOBS");
        QDir(tmp_.path()).mkpath("bin");
    }
    ~Scripts() override {
        restore("VORNPAD_WERROR", werror_);
        restore("VORNPAD_JOBS", jobs_);
    }
    static std::optional<QByteArray> saved(const char* name) {
        if (!qEnvironmentVariableIsSet(name))
            return std::nullopt;
        return qgetenv(name);
    }
    static void restore(const char* name, const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    QString bin() const { return tmp_.filePath("bin"); }
    QString log() const { return tmp_.filePath("log"); }
    // A stand-in command: a shell script with the body.
    void fake(const QString& name, const QString& body) {
        QFile f(bin() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\n" + body + "\n").toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // A stand-in that writes its name and arguments to the log.
    void recorder(const QString& name) { fake(name, "echo \"" + name + " $*\" >> '" + log() + "'"); }
    // The real command, for the scripts' own use.
    void real(const QString& name) {
        const QString path = QStandardPaths::findExecutable(name);
        ASSERT_FALSE(path.isEmpty()) << name.toStdString();
        ASSERT_TRUE(QFile::link(path, bin() + "/" + name));
    }
    // dpkg-query reporting only the packages named as installed.
    void installed(const QString& packages) {
        fake("dpkg-query", "for last; do :; done\ncase \" " + packages + " \" in *\" $last \"*) printf 'install ok installed';; esac");
    }
    // Runs the script with the stand-ins first on the path (alone on it when
    // only_fakes); the exit status and everything it printed.
    std::pair<int, std::string> run(const QString& script, const QStringList& args, bool only_fakes) {
        QProcess proc;
        proc.setWorkingDirectory(tmp_.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", only_fakes ? bin() : bin() + ":" + env.value("PATH"));
        proc.setProcessEnvironment(env);
        proc.setProcessChannelMode(QProcess::MergedChannels);
        proc.start(script, args);
        if (!proc.waitForFinished(60000)) {
            proc.kill();
            proc.waitForFinished();
            return {-1, "did not end"};
        }
        return {proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1, proc.readAll().toStdString()};
    }
    std::string logged() const {
        QFile f(log());
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    std::optional<QByteArray> werror_, jobs_;
    QTemporaryDir tmp_;
};

// Every package scripts/setup-deps installs.
constexpr const char* every_package =
    "cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev qt6-multimedia-dev libxkbcommon-dev libgtest-dev "
    "libgmock-dev libbenchmark-dev fonts-liberation2 fonts-dejavu-core fonts-urw-base35 desktop-file-utils appstream "
    "shared-mime-info poppler-utils xdg-utils dpkg-dev file xvfb";

TEST_F(Scripts, SetupDepsWithoutSudoSaysWhatIsMissingAndHowToInstallItThenStops) {
    real("bash");
    real("grep");
    fake("id", "echo 1000");
    installed("cmake g++");
    recorder("apt-get");
    const auto [status, out] = run(source_dir + "/scripts/setup-deps", {}, true);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("not installed: ninja-build pkg-config qt6-base-dev"), std::string::npos) << out;
    EXPECT_NE(out.find("apt-get install --no-install-recommends ninja-build pkg-config qt6-base-dev"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("command not found"), std::string::npos) << out;
    EXPECT_EQ(logged(), "");  // nothing was installed
}

TEST_F(Scripts, SetupDepsInstallsTheMissingPackagesThroughSudoOrNothingWhenAllAreThere) {
    real("bash");
    real("grep");
    real("env");
    fake("id", "echo 1000");
    recorder("sudo");
    installed("cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev qt6-multimedia-dev libxkbcommon-dev libgtest-dev libgmock-dev "
              "libbenchmark-dev fonts-liberation2 desktop-file-utils appstream shared-mime-info poppler-utils dpkg-dev file");
    auto [status, out] = run(source_dir + "/scripts/setup-deps", {}, true);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(logged(), "sudo apt-get update\n"
                        "sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "
                        "fonts-dejavu-core fonts-urw-base35 xdg-utils xvfb\n");
    QFile::remove(log());
    installed(every_package);
    std::tie(status, out) = run(source_dir + "/scripts/setup-deps", {}, true);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "");
    EXPECT_EQ(logged(), "");
}

TEST_F(Scripts, StartBuildsOnlyTheProgramAndStartsItWithItsArgumentsInTheCallersFolder) {
    // A checkout of the scripts. The build makes a program that says how it
    // was started; on the first start there is none yet, and start says how
    // long the first build takes.
    QDir checkout(tmp_.filePath("checkout"));
    ASSERT_TRUE(checkout.mkpath("scripts") && checkout.mkpath("build"));
    for (const char* s : {"start", "build", "setup-deps", "jobs", "build-minutes"})
        ASSERT_TRUE(QFile::copy(source_dir + "/scripts/" + s, checkout.filePath(QString("scripts/") + s)));
    const QString program = checkout.filePath("build/vornpad");
    fake("cmake", "echo \"cmake $*\" >> '" + log() + "'\n"
                  "case \"$1\" in --build) printf '#!/bin/sh\\necho \"vornpad $* in $PWD\"\\n' > build/vornpad;"
                  " chmod +x build/vornpad;; esac");
    installed(every_package);
    qputenv("VORNPAD_JOBS", "3");
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first start" : "later start");
        QFile::remove(log());
        EXPECT_EQ(QFile::exists(program), !first);
        const auto [status, out] = run(checkout.filePath("scripts/start"), {"docs/plan.vrn"}, false);
        EXPECT_EQ(status, 0) << out;
        // In the folder it was called from, where the document's name leads.
        const std::string started = "vornpad docs/plan.vrn in " + tmp_.path().toStdString() + "\n";
        if (first) {
            EXPECT_EQ(out.find("Building Vornpad for the first time: this takes "), 0u) << out;
            EXPECT_NE(out.find(" minutes with 3 compilations at once on "), std::string::npos) << out;
            EXPECT_TRUE(out.ends_with(started)) << out;
        } else {
            EXPECT_EQ(out, started);
        }
        const std::string calls = logged();
        EXPECT_EQ(calls.find("cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNPAD_WERROR=OFF\n"
                             "cmake --build build -j3"),
                  0u)
            << calls;
        EXPECT_TRUE(calls.ends_with(" --target vornpad\n")) << calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), '\n'), 2) << calls;
    }
    qunsetenv("VORNPAD_JOBS");
}

TEST_F(Scripts, BuildMakesANewFolderForNinjaAndKeepsTheGeneratorOfAnEarlierOne) {
    // A folder made by the user with cmake's default generator (Make) is
    // built with it, rather than refused for a generator it was not made
    // with; a warning stops the build only when asked to.
    QDir checkout(tmp_.filePath("checkout"));
    ASSERT_TRUE(checkout.mkpath("scripts"));
    for (const char* s : {"build", "jobs"})
        ASSERT_TRUE(QFile::copy(source_dir + "/scripts/" + s, checkout.filePath(QString("scripts/") + s)));
    recorder("cmake");
    qputenv("VORNPAD_JOBS", "3");
    auto [status, out] = run(checkout.filePath("scripts/build"), {}, false);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(logged(), "cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNPAD_WERROR=OFF\n"
                        "cmake --build build -j3\n");
    QFile::remove(log());
    ASSERT_TRUE(checkout.mkpath("build"));
    QFile cache(checkout.filePath("build/CMakeCache.txt"));
    ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    cache.write("CMAKE_GENERATOR:INTERNAL=Unix Makefiles\n");
    cache.close();
    qputenv("VORNPAD_WERROR", "ON");
    std::tie(status, out) = run(checkout.filePath("scripts/build"), {"vornpad"}, false);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(logged(), "cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNPAD_WERROR=ON\n"
                        "cmake --build build -j3 --target vornpad\n");
    qunsetenv("VORNPAD_WERROR");
    qunsetenv("VORNPAD_JOBS");
}

TEST_F(Scripts, BuildKeepsTheBuildTypeOfAnEarlierFolderAndNamesOneItChanges) {
    // A folder configured as Release stays Release, rather than being
    // switched (and recompiled whole) without a word; a folder without a
    // type is built RelWithDebInfo, and the script says so.
    QDir checkout(tmp_.filePath("checkout"));
    ASSERT_TRUE(checkout.mkpath("scripts"));
    ASSERT_TRUE(checkout.mkpath("build"));
    for (const char* s : {"build", "jobs"})
        ASSERT_TRUE(QFile::copy(source_dir + "/scripts/" + s, checkout.filePath(QString("scripts/") + s)));
    recorder("cmake");
    qputenv("VORNPAD_JOBS", "3");
    struct Case {
        const char* cache;
        const char* configure;
        const char* said;
    };
    const Case cases[] = {
        {"CMAKE_BUILD_TYPE:STRING=Release\n", "cmake -S . -B build -DVORNPAD_WERROR=OFF\n",
         "build/ keeps its build type: Release\n"},
        {"CMAKE_BUILD_TYPE:STRING=RelWithDebInfo\n", "cmake -S . -B build -DVORNPAD_WERROR=OFF\n", ""},
        {"CMAKE_BUILD_TYPE:STRING=\n", "cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNPAD_WERROR=OFF\n",
         "build/ had no build type: it is built RelWithDebInfo\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cache);
        QFile::remove(log());
        QFile cache(checkout.filePath("build/CMakeCache.txt"));
        ASSERT_TRUE(cache.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cache.write(QByteArray("CMAKE_GENERATOR:INTERNAL=Ninja\n") + c.cache);
        cache.close();
        const auto [status, out] = run(checkout.filePath("scripts/build"), {"vornpad"}, false);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(logged(), std::string(c.configure) + "cmake --build build -j3 --target vornpad\n");
        EXPECT_EQ(out, c.said);
    }
    qunsetenv("VORNPAD_JOBS");
}

TEST_F(Scripts, BuildShowsHowFarItHasComeAndAfterAQuietSpellHowLongItHasRun) {
    // The build tool reports each finished step with the count of all; a
    // step that takes long leaves the build quiet, and the script then says
    // how long it has been building and how far it has come. The build's
    // failure is the script's.
    QDir checkout(tmp_.filePath("checkout"));
    ASSERT_TRUE(checkout.mkpath("scripts"));
    for (const char* s : {"build", "jobs"})
        ASSERT_TRUE(QFile::copy(source_dir + "/scripts/" + s, checkout.filePath(QString("scripts/") + s)));
    fake("cmake", "case \"$1\" in --build) echo \"status $NINJA_STATUS\"; echo '[ 10% 1/10] Building a';"
                  " sleep 3; printf '[ 20%% 2/10] Building b\\n'; exit \"${EXIT:-0}\";; esac");
    qputenv("VORNPAD_JOBS", "3");
    qputenv("VORNPAD_BUILD_QUIET", "1");
    auto [status, out] = run(checkout.filePath("scripts/build"), {"vornpad"}, false);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("status [%p %f/%t] \n[ 10% 1/10] Building a\n... still building after 0 min "), 0u) << out;
    EXPECT_NE(out.find(" s, 1 of 10 steps done\n"), std::string::npos) << out;
    EXPECT_TRUE(out.ends_with(" s, 1 of 10 steps done\n[ 20% 2/10] Building b\n")) << out;
    qputenv("EXIT", "2");
    std::tie(status, out) = run(checkout.filePath("scripts/build"), {"vornpad"}, false);
    EXPECT_EQ(status, 2) << out;
    EXPECT_TRUE(out.ends_with("[ 20% 2/10] Building b\n")) << out;
    qunsetenv("EXIT");
    qunsetenv("VORNPAD_BUILD_QUIET");
    qunsetenv("VORNPAD_JOBS");
}

TEST_F(Scripts, TheFirstBuildsTimeFollowsTheCoresItBuildsOn) {
    // The program's compiling takes about 15 minutes of one core: the range
    // runs from that work spread over the cores the build runs on (one per
    // compilation, as far as there are cores) to twice it and a minute more.
    // The machine's load is not counted: on a shared machine it is the whole
    // host's, not the share of the cores the build gets; the estimate says
    // that it assumes an idle machine.
    struct Case {
        QString jobs, cores;
        std::string said;
    };
    const Case cases[] = {
        {"3", "8", "5 to 11 minutes with 3 compilations at once on 8 cores, on an idle machine"},
        {"8", "8", "2 to 5 minutes with 8 compilations at once on 8 cores, on an idle machine"},
        {"2", "2", "8 to 16 minutes with 2 compilations at once on 2 cores, on an idle machine"},
        // More compilations than cores share them.
        {"8", "2", "8 to 16 minutes with 8 compilations at once on 2 cores, on an idle machine"},
        {"1", "1", "15 to 31 minutes with 1 compilation at once on 1 core, on an idle machine"},
    };
    for (const Case& c : cases) {
        const auto [status, out] = run(source_dir + "/scripts/build-minutes", {c.jobs, c.cores}, false);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(out, c.said + "\n") << c.jobs.toStdString() << " " << c.cores.toStdString();
    }
    // On this machine, with its own cores.
    const auto [status, out] = run(source_dir + "/scripts/build-minutes", {"2"}, false);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find(" minutes with 2 compilations at once on "), std::string::npos) << out;
    EXPECT_TRUE(out.ends_with(", on an idle machine\n")) << out;
}

}  // namespace
