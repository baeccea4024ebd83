// The printer a print job draws on: its page, its orientation and its jobs.
// A printer prints each page as a job of its own; a PDF file takes all the
// pages of one print as one document.
#pragma once

#include <QSize>

#include <memory>
#include <string>

class QPainter;
class QPrinter;

namespace vp {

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
};

// The device over a Qt printer (the program's printer, or one of a test). A
// printer that writes a file writes it at a temporary name beside it and
// puts it in place of the named file only when the job has ended whole, so
// that a print cancelled or failed half-way leaves an earlier file as it was.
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

private:
    // Gives the printer back the file's own name and removes what it wrote
    // at the temporary one, if anything.
    void drop_temporary();

    QPrinter& printer_;
    std::unique_ptr<QPainter> painter_;
    std::string error_;
    // While a job writes a file: the file it is for and the name it is
    // written at until it is ended whole.
    std::string target_;
    std::string temporary_;
};

}  // namespace vp
