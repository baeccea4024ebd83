// The printer a print job draws on: its page, its orientation and its jobs.
// A printer prints each page as a job of its own; a PDF file takes all the
// pages of one print as one document.
#pragma once

#include <QSize>

#include <memory>
#include <optional>
#include <string>

class QPainter;
class QPrinter;

namespace vp {

// A file a print job could not write: its name (UTF-8) and the file error
// (FactError 7000 + n, formats/facts.h).
struct UnwrittenFile {
    std::string name;
    int err_no = 0;
    friend bool operator==(const UnwrittenFile&, const UnwrittenFile&) = default;
};

// The file names and the title (the document's name) are held as UTF-8, as
// the program holds names (formats/codec.h); so is the error text.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    // The printable page in device pixels; empty without a printer.
    virtual QSize page_size() = 0;
    // The page's device pixels per inch.
    virtual int32_t resolution() = 0;
    virtual void set_landscape(bool landscape) = 0;
    // Whether the printer writes a file: one job holds all pages of a print.
    virtual bool writes_file() = 0;
    // The file a printer that writes a file writes; empty when not named.
    virtual std::string file_name() = 0;
    virtual void set_file_name(const std::string& name) = 0;
    // Starts a job under the title with its first page; false on failure.
    virtual bool begin_job(const std::string& title) = 0;
    // The painter of the page being drawn, while a job runs.
    virtual QPainter* page_painter() = 0;
    // Ends the page drawn and starts the next one of the same job.
    virtual bool new_page() = 0;
    // Ends the job; false when its output could not be finished.
    virtual bool end_job() = 0;
    // Abandons the job in progress, so that a later one can start.
    virtual void abort_job() = 0;
    // What went wrong last, for the message.
    virtual std::string last_error() = 0;
    // When what went wrong last was the write of the job's file, which file
    // and why; nothing otherwise.
    virtual std::optional<UnwrittenFile> unwritten_file() = 0;
};

// The device over a Qt printer (the program's printer, or one of a test). A
// printer that writes a file writes it into memory; when the job has ended
// and what it wrote is a whole PDF, the atomic writer writes it as the named
// file (formats/whole_file.h), so that a print cancelled or failed half-way,
// a printer that could not write all of it, and a file that cannot be
// written whole (a full disk, a protected file, a missing folder) leave an
// earlier file as it was and nothing beside it.
class QtPrintDevice : public PrintDevice {
public:
    explicit QtPrintDevice(QPrinter& printer);
    ~QtPrintDevice() override;

    QSize page_size() override;
    int32_t resolution() override;
    void set_landscape(bool landscape) override;
    bool writes_file() override;
    std::string file_name() override;
    void set_file_name(const std::string& name) override;
    bool begin_job(const std::string& title) override;
    QPainter* page_painter() override;
    bool new_page() override;
    bool end_job() override;
    void abort_job() override;
    std::string last_error() override { return error_; }
    std::optional<UnwrittenFile> unwritten_file() override { return unwritten_; }

private:
    // Gives the printer back the file's own name and lets go of the memory
    // the job wrote into, if any.
    void drop_memory_file();
    // Writes the PDF the job left in memory as the file it is for; false,
    // with the error, when it is not whole or cannot be written.
    bool write_target();

    QPrinter& printer_;
    std::unique_ptr<QPainter> painter_;
    std::string error_;
    std::optional<UnwrittenFile> unwritten_;
    // While a job writes a file: the file it is for, and the memory file the
    // printer writes into until the job has ended (-1: none).
    std::string target_;
    int memory_file_ = -1;
};

}  // namespace vp
