// File scrambling: the key, the round trip, the odd last byte, the input
// checks with their messages, and the old destination kept as ".BAK".
#include <QFile>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "dialog_driver.h"
#include "files/context.h"
#include "files/file_dialogs.h"
#include "files/scramble.h"
#include "files_fixture.h"

namespace vp::test {
namespace {

// Drives the scrambling dialog from end to end: the tests fill in its fields, then judge it by its
// result, the message boxes it raised and the bytes left on the disk.
class ScrambleTest : public FilesTest {
protected:
    // Runs act on the open dialog and hands back the result of file_encrypt_dialog. The tests read
    // true as "the destination was written" and false as "refused, failed or cancelled".
    bool run(std::function<void(Dialog&)> act) {
        return while_modal(std::move(act), [&] { return file_encrypt_dialog(prog(), nullptr); });
    }
    // Fills the dialog's three fields and presses Encrypt/Decrypt.
    bool scramble(const std::string& source, const std::string& dest, const std::string& password) {
        return run([&](Dialog& d) {
            // The source field already holds the current document's path when the dialog opens, so
            // its text is replaced as a whole; the destination starts empty.
            d.set_text(encrypt_source, source);
            type(d, encrypt_dest, dest);
            type(d, encrypt_password, password);
            click(d, 1);
        });
    }
    // Gives 259 bytes: each value from 0 to 255 once, zero included, then "odd". The odd length
    // leaves 129 whole words and a single last byte, 'd', which has no partner to form a word.
    static std::string every_byte() {
        std::string s;
        for (int i = 0; i < 256; ++i) s += char(i);
        return s + "odd";
    }
};

// The second argument is the start value, so tests can choose small ones: "abcdefg" from 0 gives
// 700, and from 5 gives 705.
TEST(ScrambleKey, IsTheStartPlusTheUnsignedCodesOfThePassword) {
    EXPECT_EQ(file_encrypt_key("", scramble_key_start), scramble_key_start);
    EXPECT_EQ(file_encrypt_key("abcdefg", 0), 97 + 98 + 99 + 100 + 101 + 102 + 103);
    // Bytes above 0x7F must be added as unsigned: 1 + 233 + 255 = 489. Where char is signed,
    // adding them as plain char would give 1 - 23 - 1 = -23 and so another key.
    EXPECT_EQ(file_encrypt_key("\xe9\xff", 1), 1 + 0xe9 + 0xff);
    // The same characters in another order give the same key.
    EXPECT_EQ(file_encrypt_key("gfedcba", 5), file_encrypt_key("abcdefg", 5));
}

TEST(ScrambleBytes, EachLittleEndianWordIsXoredWithTheKeysLowSixteenBits) {
    std::string bytes = "\x01\x02\x03\x04\x05";
    // Only 0x34ff of the key takes part. Bytes 01 02 form the word 0x0201, which becomes 0x36fe,
    // stored as fe 36; bytes 03 04 form 0x0403, which becomes 0x30fc, stored as fc 30.
    file_scramble_bytes(bytes, 0x1234ff);
    EXPECT_EQ(bytes, std::string("\xfe\x36\xfc\x30\x05"));  // the odd last byte unchanged
}

TEST_F(ScrambleTest, ScramblingTwiceWithTheSamePasswordGivesBackTheSameBytes) {
    start();
    write_bytes(path("plain.vrn"), every_byte());
    EXPECT_TRUE(scramble(path("plain.vrn"), path("scrambled.vrn"), "seven chars"));
    const std::string scrambled = read_bytes(path("scrambled.vrn"));
    EXPECT_EQ(scrambled.size(), every_byte().size());
    EXPECT_NE(scrambled, every_byte());
    EXPECT_EQ(scrambled.back(), 'd');  // the odd last byte
    // There is no separate way back: XOR with the same key undoes itself, so the same dialog run
    // on the scrambled file restores it.
    EXPECT_TRUE(scramble(path("scrambled.vrn"), path("back.vrn"), "seven chars"));
    EXPECT_EQ(read_bytes(path("back.vrn")), every_byte());
    EXPECT_EQ(read_bytes(path("plain.vrn")), every_byte());
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(ScrambleTest, TheDialogStartsOnTheCurrentDocumentAndMasksThePassword) {
    start();
    // Queues the answer that the file chooser gives when the browse button is clicked below. The
    // capitals in "VRN" show that the chosen name reaches the source field unchanged.
    choosers_->files.push_back(std::optional<std::string>(path("Other.VRN")));
    run([&](Dialog& d) {
        EXPECT_EQ(d.text(encrypt_source), path("index.vrn"));
        EXPECT_EQ(d.text(encrypt_dest), "");
        EXPECT_EQ(qobject_cast<QLineEdit*>(d.control(encrypt_password))->echoMode(), QLineEdit::Password);
        click(d, encrypt_browse);
        EXPECT_EQ(d.text(encrypt_source), path("Other.VRN"));
        // Button 2 leaves the dialog without scrambling, so the empty destination and password are
        // not checked here.
        click(d, 2);
    });
    ASSERT_EQ(choosers_->asked.size(), 1u);
    EXPECT_EQ(choosers_->asked[0].title, "Select:");
    EXPECT_EQ(choosers_->asked[0].initial_name, "*.vrn");
    EXPECT_EQ(choosers_->asked[0].directory, path(""));
    EXPECT_EQ(choosers_->asked[0].filters,
              (std::vector<std::pair<std::string, std::string>>{{"Vorn Files", "*.vrn"}, {"Other Files", "*.*"}}));
}

TEST_F(ScrambleTest, RefusedInputShowsItsMessageAndWritesNothing) {
    start();
    write_bytes(path("plain.vrn"), "some text");
    struct Case {
        std::string source, dest, password, message;
    };
    // Each row breaks one rule and leaves the other fields acceptable, so the message can come
    // from that rule alone. Messages are compared whole, so new wording in the dialog has to be
    // changed here too.
    const std::vector<Case> cases = {
        {"", "out.vrn", "password", "No Source File"},
        {path("missing.vrn"), "out.vrn", "password", "Soucre file " + path("missing.vrn") + " not exists"},
        {path("plain.vrn"), "", "password", "No Destination File"},
        {path("plain.vrn"), path("plain.vrn"), "password", "Source and Dest must be different"},
        // One file under another spelling is the same file.
        {path("plain.vrn"), path("./plain.vrn"), "password", "Source and Dest must be different"},
        // A name without a folder lies beside the source.
        {path("plain.vrn"), "plain.vrn", "password", "Source and Dest must be different"},
        {path("plain.vrn"), "out.vrn", "sixsix", "Password < 7 chars"},
    };
    for (const Case& c : cases) {
        boxes().shown.clear();
        EXPECT_FALSE(scramble(c.source, c.dest, c.password)) << c.message;
        EXPECT_EQ(boxes().texts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(QFile::exists(to_qstring(path("out.vrn"))));
    }
    EXPECT_EQ(read_bytes(path("plain.vrn")), "some text");
    // Exactly seven characters are enough; the relative destination lands
    // beside the source.
    boxes().shown.clear();
    EXPECT_TRUE(scramble(path("plain.vrn"), "out.vrn", "sevenCh"));
    EXPECT_TRUE(boxes().shown.empty());
    // Scrambling keeps the length: "some text" has nine bytes, and so does the result.
    EXPECT_EQ(read_bytes(path("out.vrn")).size(), 9u);
}

// A character without its Windows-1252 byte would count as "?", so that
// "őőőőőőő" and "???????" would scramble alike: such a password is refused
// while the dialog is still open, and nothing is written.
TEST_F(ScrambleTest, APasswordWithCharactersOutsideTheCodePageIsRefusedInTheOpenDialog) {
    start();
    write_bytes(path("plain.vrn"), "some text");
    struct Case {
        QString password;
        bool taken;
    };
    // Every password here has at least seven characters, so a refusal can't come from the length
    // check. The euro sign shows that the test is for a Windows-1252 byte and not for a code below
    // 256: U+20AC lies far above that, yet has the byte 0x80.
    const std::vector<Case> cases = {
        {QString::fromUtf8("\u0151\u0151\u0151\u0151\u0151\u0151\u0151"), false},  // seven "ő"
        {QString::fromUtf8("secret \u0100"), false},
        {QString::fromUtf8("secret\U0001F600"), false},  // outside the 16-bit plane
        {QString::fromUtf8("\u00e4\u00f6\u00fc\u00df\u00c4\u00d6\u00dc"), true},  // "äöüßÄÖÜ"
        {QString::fromUtf8("price \u20ac1"), true},  // the euro sign has its byte
    };
    const std::string refusal =
        "The password may hold only characters of the Western European character set (Windows-1252)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        // The fourth case writes out.vrn. Left in place, it would make the existence check of the
        // fifth case pass whether or not that case wrote anything.
        QFile::remove(to_qstring(path("out.vrn")));
        boxes().shown.clear();
        bool stayed_open = false;
        const bool written = run([&](Dialog& d) {
            d.set_text(encrypt_source, path("plain.vrn"));
            type(d, encrypt_dest, "out.vrn");
            auto* edit = qobject_cast<QLineEdit*>(d.control(encrypt_password));
            // Sends one key press per code point, not per 16-bit unit, so that U+1F600 arrives
            // with both its surrogates in a single event.
            for (const uint code : c.password.toUcs4()) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1));
                QCoreApplication::sendEvent(edit, &press);
            }
            // Makes sure that the field took every character; otherwise the outcome below would be
            // that of some other password.
            EXPECT_EQ(edit->text(), c.password);
            click(d, 1);
            // Has to be read before the cancel click, which ends the dialog too. A refused
            // password leaves the dialog waiting, so the test must close it itself.
            stayed_open = !d.ended();
            if (stayed_open) click(d, 2);
        });
        EXPECT_EQ(written, c.taken);
        EXPECT_EQ(stayed_open, !c.taken);
        EXPECT_EQ(boxes().texts(), c.taken ? std::vector<std::string>{} : std::vector<std::string>{refusal});
        EXPECT_EQ(QFile::exists(to_qstring(path("out.vrn"))), c.taken);
    }
    EXPECT_EQ(read_bytes(path("plain.vrn")), "some text");
}

TEST_F(ScrambleTest, AnExistingDestinationIsKeptAsItsBakCopy) {
    start();
    write_bytes(path("plain.vrn"), "new content");
    // The copy's name has ".BAK" in place of the extension, or added at the end where the name has
    // none.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"dest.txt", "dest.BAK"},
        {"noext", "noext.BAK"},
    };
    for (const auto& [dest, bak] : cases) {
        write_bytes(path(dest), "previous");
        EXPECT_TRUE(scramble(path("plain.vrn"), path(dest), "password"));
        EXPECT_EQ(read_bytes(path(bak)), "previous") << dest;
        // The new content has 11 bytes and "previous" has 8, so the size alone tells that the
        // destination was replaced.
        EXPECT_EQ(read_bytes(path(dest)).size(), 11u);
    }
}

TEST_F(ScrambleTest, ADestinationWhoseBakCopyIsTheSourceIsRefused) {
    start();
    // Replacing dest.vrn would move it onto dest.BAK, the source.
    write_bytes(path("dest.BAK"), "the only copy");
    write_bytes(path("dest.vrn"), "older");
    // Source and destination have different names here, so the plain comparison of the two would
    // let them pass; the name of the copy has to be compared with the source as well.
    EXPECT_FALSE(scramble(path("dest.BAK"), path("dest.vrn"), "password"));
    EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Source and Dest.BAK must be different"});
    EXPECT_EQ(read_bytes(path("dest.BAK")), "the only copy");
    EXPECT_EQ(read_bytes(path("dest.vrn")), "older");
}

TEST_F(ScrambleTest, AFileOfFewerThanTwoBytesOrAnUnwritableDestinationFailsAndWritesNothing) {
    start();
    // Neither content fills one 16-bit word, the unit that scrambling works on, so there is
    // nothing to scramble.
    for (const std::string content : {std::string(), std::string("x")}) {
        write_bytes(path("tiny.vrn"), content);
        boxes().shown.clear();
        EXPECT_FALSE(scramble(path("tiny.vrn"), path("out.vrn"), "password"));
        EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Cannot Encrypt/Decrypt " + path("tiny.vrn")});
        EXPECT_FALSE(QFile::exists(to_qstring(path("out.vrn"))));
    }
    // A destination in a folder that does not exist: the report names the
    // file that was not written, and why.
    write_bytes(path("plain.vrn"), "content");
    // Drops the message left by the last round of the loop, so that the count below covers this
    // attempt alone.
    boxes().shown.clear();
    EXPECT_FALSE(scramble(path("plain.vrn"), path("nowhere/out.vrn"), "password"));
    ASSERT_EQ(boxes().shown.size(), 1u);
    // A result of 0 from rfind with position 0 means that the text begins with this prefix; what
    // follows the error number is left open.
    EXPECT_EQ(boxes().texts().front().rfind("Saving " + path("nowhere/out.vrn") + " ErrNo=7003", 0), 0u)
        << boxes().texts().front();
}

TEST_F(ScrambleTest, ThePasswordLeavesTheDialogAndTheValuesItReturned) {
    start();
    write_bytes(path("plain.vrn"), "content");
    // Will point into values.fields, so it is set only after the vector is filled, and nothing may
    // add or remove fields while it is in use.
    std::string* seen = nullptr;
    DialogValues values;
    values.fields = {field::editstr(encrypt_source, path("plain.vrn")), field::editstr(encrypt_dest, "out.vrn"),
                     field::editstr(encrypt_password, "a secret phrase")};
    for (DialogField& f : values.fields)
        if (f.id == encrypt_password) seen = &f.text;
    // Called directly, without the dialog, so that the test still holds the values afterwards and
    // can see that the password was emptied in the caller's own object and not just in a copy.
    EXPECT_TRUE(file_encrypt_apply(prog(), values));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(*seen, "");
}

}  // namespace
}  // namespace vp::test
