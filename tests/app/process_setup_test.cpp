// The set-up of the program's process: its survival of a write beyond the
// file-size limit.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

#include "app/process_setup.h"
#include "platform/codec.h"
#include "platform/facts.h"

namespace vp {
namespace {

TEST(ProcessSetupDeathTest, AWriteBeyondTheFileSizeLimitFailsWithAnErrorInsteadOfEndingTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    const std::string name = from_qstring(dir.filePath("big.vrn"));
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            app_ignore_file_size_signal();
            struct rlimit limit;
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 4096;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            int status = 1;
            try {
                facts_detail::write_file_atomic(name, std::string(100000, 'x'));
            } catch (const FactError&) {
                status = 0;  // the save reports this error
            }
            std::_Exit(status);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vp
