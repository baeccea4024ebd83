// Fuzz target: any bytes read as rich text into a document; what the writer
// then writes must read back to the same bytes.
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)vp::rtf_plain_text(bytes);
    QTextDocument doc;
    vp::rtf_read(bytes, doc);
    std::string once = vp::rtf_write(doc);
    QTextDocument back;
    vp::rtf_read(once, back);
    if (vp::rtf_write(back) != once) std::abort();
    return 0;
}
