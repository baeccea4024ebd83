// Fuzz target: any bytes read as a BMP file and as an ICO file.
#include <QByteArray>

#include <cstdint>

#include "fuzz_support.h"
#include "platform/dib_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vp::fuzz::app();
    const vp::fuzz::InputScope input_scope("pictures_fuzz");
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)vp::picture_read_bmp(bytes);
    (void)vp::picture_read_ico(bytes);
    return 0;
}
