// Reading and writing rich text: a generated text of 5,000 paragraphs of ten
// runs each (about 1.8 MB of RTF) read into a text document and written
// back, beside Qt's own HTML import and export of the same document as the
// baseline; and its plain text, beside reading it into a document first.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <string>

#include "bench_main.h"
#include "platform/rtf.h"

namespace {

void fill(QTextDocument& doc) {
    QTextCursor c(&doc);
    for (int p = 0; p < 5000; ++p) {
        if (p) c.insertBlock();
        for (int r = 0; r < 10; ++r) {
            QTextCharFormat f;
            f.setFontFamilies({"Arial"});
            f.setFontPointSize(10 + r % 3);
            f.setFontWeight(r % 2 ? QFont::Bold : QFont::Normal);
            if (r % 4 == 0) f.setForeground(QColor(r * 20, 0, 0));
            c.insertText("some words of text ", f);
        }
    }
}

const QTextDocument& source() {
    static QTextDocument* doc = [] {
        auto* d = new QTextDocument;
        fill(*d);
        return d;
    }();
    return *doc;
}

void BM_RtfRead(benchmark::State& state) {
    const std::string rtf = vp::rtf_write(source());
    for (auto _ : state) {
        QTextDocument doc;
        vp::rtf_read(rtf, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(rtf.size()));
}

void BM_HtmlReadBaseline(benchmark::State& state) {
    const QString html = source().toHtml();
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(html);
        benchmark::DoNotOptimize(doc.characterCount());
    }
}

void BM_RtfWrite(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(vp::rtf_write(source()));
}

void BM_HtmlWriteBaseline(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(source().toHtml());
}

void BM_RtfPlainText(benchmark::State& state) {
    const std::string rtf = vp::rtf_write(source());
    for (auto _ : state) benchmark::DoNotOptimize(vp::rtf_plain_text(rtf));
}

// The same result the long way: the whole text read into a document first.
void BM_PlainTextThroughDocument(benchmark::State& state) {
    const std::string rtf = vp::rtf_write(source());
    for (auto _ : state) {
        QTextDocument doc;
        vp::rtf_read(rtf, doc);
        benchmark::DoNotOptimize(doc.toPlainText());
    }
}

BENCHMARK(BM_RtfRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlReadBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HtmlWriteBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfPlainText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTextThroughDocument)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vp::bench::run_benchmarks<QGuiApplication>(argc, argv); }
