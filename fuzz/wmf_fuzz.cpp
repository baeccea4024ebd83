// Fuzz target: any bytes read as a Windows metafile and, when they are one,
// played into a small picture.
#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <cstdint>

#include "fuzz_support.h"
#include "platform/wmf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vp::fuzz::app();
    const vp::fuzz::InputScope input_scope("wmf_fuzz");
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<vp::WmfPicture> picture = vp::WmfPicture::parse(bytes);
    if (!picture) return 0;
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture->play(painter, image.rect());
    return 0;
}
