// Reading a Windows metafile (".wmf") into its records. The file is read and
// checked as a whole before anything is drawn, so a malformed file (a record
// reaching beyond the file, an object index beyond the object table the
// header declares, a point or string count beyond its record) is refused
// instead of being half played. Playing the records onto a painter is the
// platform's (platform/wmf.h).
#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vp {

struct WmfRecord {
    uint16_t function = 0;
    std::vector<uint16_t> params;  // the record's parameter words
};

// The frame of the placeable header: left, top, right, bottom.
struct WmfFrame {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 100;
    int32_t bottom = 100;
};

struct WmfRecords {
    // (0, 0, 100, 100) for a file without a placeable header.
    WmfFrame frame;
    bool placeable = false;
    // The size of the object table the header declares.
    uint16_t object_count = 0;
    // Every record before the end record.
    std::vector<WmfRecord> records;
};

// The records of a metafile's bytes; nothing, with the reason in why, when
// they are no well-formed metafile.
std::optional<WmfRecords> wmf_read(const QByteArray& data, std::string* why = nullptr);
// The records of a metafile; only a regular file is opened.
std::optional<WmfRecords> wmf_read_file(const std::string& path, std::string* why = nullptr);

}  // namespace vp
