// The check of a printer's PDF before it takes the place of a file: a whole
// file passes; one cut short anywhere, or missing a byte anywhere before its
// cross-reference table ends, does not.
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

#include <string>

#include "formats/pdf_check.h"

namespace vp {
namespace {

// A PDF of two pages with text and lines, as the printer writes them.
std::string printed_pdf() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle("plan");
        QPainter painter(&writer);
        for (int page = 0; page < 2; ++page) {
            if (page > 0) writer.newPage();
            for (int i = 0; i < 20; ++i) {
                painter.drawText(100, 300 + 250 * i, QString("Object %1 of page %2").arg(i).arg(page));
                painter.drawLine(100, 300 + 250 * i, 3000, 400 + 250 * i);
            }
        }
    }
    return bytes.toStdString();
}

// Where the cross-reference table ends: its trailer.
size_t table_end(const std::string& pdf) { return pdf.rfind("trailer"); }

TEST(PdfCheck, APrintedPdfIsWhole) {
    const std::string pdf = printed_pdf();
    ASSERT_GT(pdf.size(), 1000u);
    EXPECT_TRUE(pdf_is_whole(pdf));
    // Line ends after the end mark change nothing.
    EXPECT_TRUE(pdf_is_whole(pdf + "\r\n"));
}

TEST(PdfCheck, APdfCutShortAnywhereIsNotWhole) {
    const std::string pdf = printed_pdf();
    for (size_t length = 0; length < pdf.size(); ++length) {
        // Cut after its end mark, only line ends are missing.
        if (pdf.find_first_not_of("\r\n", length) == std::string::npos) continue;
        EXPECT_FALSE(pdf_is_whole(std::string_view(pdf).substr(0, length))) << "cut at " << length;
    }
}

TEST(PdfCheck, APdfMissingAByteBeforeItsTableEndsIsNotWhole) {
    const std::string pdf = printed_pdf();
    const size_t end = table_end(pdf);
    ASSERT_NE(end, std::string::npos);
    for (size_t at = 0; at < end; ++at) {
        std::string missing = pdf;
        missing.erase(at, 1);
        EXPECT_FALSE(pdf_is_whole(missing)) << "without the byte at " << at;
    }
    // A block written twice shifts what follows as a lost one does.
    std::string twice = pdf;
    twice.insert(end / 2, pdf.substr(end / 2, 512));
    EXPECT_FALSE(pdf_is_whole(twice));
}

TEST(PdfCheck, ATableThatPointsBesideItsObjectsIsRefused) {
    // A hand-made file: object 1 stands at 9, object 2 at 50.
    const std::string head = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    const std::string two = "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
    const auto file = [&](const std::string& first, const std::string& second) {
        const std::string body = head + two;
        return body + "xref\n0 3\n0000000000 65535 f \n" + first + " 00000 n \n" + second +
               " 00000 n \ntrailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n" + std::to_string(body.size()) +
               "\n%%EOF\n";
    };
    const std::string one_at = "0000000009";
    const std::string two_at = std::string(10 - std::to_string(head.size()).size(), '0') + std::to_string(head.size());
    EXPECT_TRUE(pdf_is_whole(file(one_at, two_at)));
    EXPECT_FALSE(pdf_is_whole(file(two_at, one_at))) << "objects swapped";
    EXPECT_FALSE(pdf_is_whole(file("0000000010", two_at))) << "one byte beside";
    EXPECT_FALSE(pdf_is_whole(file(one_at, "0000099999"))) << "beyond the file";
    EXPECT_FALSE(pdf_is_whole("")) << "empty";
    EXPECT_FALSE(pdf_is_whole("not a pdf\nstartxref\n0\n%%EOF\n"));
}

TEST(PdfCheck, ACrossReferenceStreamIsTakenWhereTheTrailerPointsAtAnObject) {
    const std::string body = "%PDF-1.5\n1 0 obj\n<< /Type /Catalog >>\nendobj\n";
    const std::string stream = "2 0 obj\n<< /Type /XRef /Size 3 /W [1 2 1] >>\nstream\nx\nendstream\nendobj\n";
    EXPECT_TRUE(pdf_is_whole(body + stream + "startxref\n" + std::to_string(body.size()) + "\n%%EOF\n"));
    EXPECT_FALSE(pdf_is_whole(body + stream + "startxref\n" + std::to_string(body.size() + 1) + "\n%%EOF\n"));
}

}  // namespace
}  // namespace vp
