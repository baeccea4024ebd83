// Helpers of the rich text tests: fixture files and looking at what a
// document holds at a piece of its text.
#pragma once

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <string>

#include "platform/rtf.h"

namespace vp::test {

// n copies of s, one after another.
inline std::string repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * size_t(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

inline std::string rtf_fixture(const std::string& name) {
    QFile f(QString::fromStdString(std::string(VORNPAD_FIXTURES) + "/rtf/" + name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll().toStdString();
}

// The texts of the document's paragraphs.
inline std::vector<QString> block_texts(const QTextDocument& doc) {
    std::vector<QString> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) out.push_back(b.text());
    return out;
}

// The position of the first occurrence of text; fails the test when absent.
inline int find_text(const QTextDocument& doc, const QString& text) {
    QTextCursor c = doc.find(text, 0, QTextDocument::FindCaseSensitively);
    EXPECT_FALSE(c.isNull()) << "no \"" << text.toStdString() << "\" in \"" << doc.toPlainText().toStdString() << "\"";
    return c.isNull() ? 0 : c.selectionStart();
}

// The character format of the first character of the first occurrence of text.
inline QTextCharFormat format_of(const QTextDocument& doc, const QString& text) {
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(find_text(doc, text) + 1);
    return c.charFormat();
}

// The paragraph that holds the first occurrence of text.
inline QTextBlock block_of(const QTextDocument& doc, const QString& text) {
    return doc.findBlock(find_text(doc, text));
}

inline QTextCursor cursor_at(QTextDocument& doc, int position) {
    QTextCursor c(&doc);
    c.setPosition(position);
    return c;
}

inline void read(QTextDocument& doc, const std::string& rtf) { rtf_read(rtf, doc); }

// Writes what the bytes read as, reads that and writes it again: the second
// writing must equal the first.
inline void expect_writer_fixed_point(const std::string& bytes) {
    QTextDocument a;
    rtf_read(bytes, a);
    std::string once = rtf_write(a);
    QTextDocument b;
    rtf_read(once, b);
    EXPECT_EQ(rtf_write(b), once);
}

}  // namespace vp::test
