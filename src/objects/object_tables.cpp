/*
 * Holds the three tables as constant arrays and answers every lookup by a linear scan over them.
 * The public functions pair a table with one of two shared searches, by list position or by code,
 * and hand back a copy of the row or nothing. There is no mutable state, so calls can come in any
 * order, and the spans and name views stay valid for the whole run.
 */
#include "objects/object_tables.h"

#include <array>

namespace vp {
namespace {

// The array size must equal the number of rows: a larger one would add default rows, and code 0
// would then match a nameless shape.
constexpr std::array<ObjTableRow, 17> shape_rows{{
    {0, 161, "Box"},       {1, 160, "Bar"},       {2, 170, "Symbol"},    {3, 162, "Ellipse"},
    {4, 164, "Circle"},    {5, 166, "Square"},    {6, 163, "Diamond"},   {7, 172, "Line1"},
    {8, 167, "Line2"},     {9, 169, "Picture*"},  {10, 168, "Icon..."},  {11, 183, "Polygon3"},
    {12, 184, "Polygon4"}, {13, 185, "Polygon5"}, {14, 186, "Polygon6"}, {15, 187, "Polygon7"},
    {16, 188, "Polygon8"},
}};

// The "*" in a name is data, since obj_name_takes_argument looks for it. Position 19 gives code 12
// (No Action), while code 19 is Open Checklist at position 22.
constexpr std::array<ObjTableRow, 36> action_rows{{
    {0, 0, "Open Hypertext"},     {1, 42, "Open RichText"},     {2, 16, "Activate Cluster"},
    {3, 15, "Activate ID*"},      {4, 27, "Analyze"},           {5, 23, "Back"},
    {6, 41, "Change ID"},         {7, 7, "Clone fr File*"},     {8, 26, "Close"},
    {9, 35, "Compute"},           {10, 31, "DDE Execute*"},     {11, 29, "DDE Open File*"},
    {12, 32, "DDE Request*"},     {13, 20, "End Program"},      {14, 33, "Generate Ideas"},
    {15, 25, "Gosub Level ID*"},  {16, 11, "Goto Level ID*"},   {17, 9, "Level Down"},
    {18, 10, "Level Up"},         {19, 12, "No Action"},        {20, 6, "Open VornFile*"},
    {21, 40, "OpenSub VornFile*"}, {22, 19, "Open Checklist*"}, {23, 39, "Open File*"},
    {24, 37, "Open HelpFile*"},   {25, 14, "Open HomeFile"},    {26, 38, "Open Program*"},
    {27, 1, "Open TextFile*"},    {28, 24, "Play File*"},       {29, 8, "Run Program*"},
    {30, 30, "Select ID"},        {31, 21, "Show Links"},       {32, 36, "Spin"},
    {33, 34, "Toggle 0/1"},       {34, 17, "Zoom In"},          {35, 18, "Zoom Out"},
}};

// Star has code 7 but stands at position 3, so code 3 (Right tree) is found at position 4.
constexpr std::array<ObjTableRow, 9> cluster_rows{{
    {0, 0, "(Manual)"},   {1, 1, "Ellipse"},   {2, 2, "Circle"},
    {3, 7, "Star"},       {4, 3, "Right tree"}, {5, 4, "Left tree"},
    {6, 5, "Bottom tree"}, {7, 6, "Top tree"}, {8, 8, "Arbitrary"},
}};

// Compares the stored index, not the place in the array, so moving a row means renumbering.
// Negative or too large positions match nothing.
std::optional<ObjTableRow> by_index(std::span<const ObjTableRow> rows, int32_t index) {
    for (const auto& r : rows)
        if (r.index == index) return r;
    return std::nullopt;
}

// The first match wins, so codes must stay unique within a table. Icon numbers from 201 up have no
// shape row and give nothing.
std::optional<ObjTableRow> by_code(std::span<const ObjTableRow> rows, int32_t code) {
    for (const auto& r : rows)
        if (r.code == code) return r;
    return std::nullopt;
}

}  // namespace

std::span<const ObjTableRow> obj_each_shape() { return shape_rows; }
std::span<const ObjTableRow> obj_each_action() { return action_rows; }
std::span<const ObjTableRow> obj_each_cluster() { return cluster_rows; }

std::optional<ObjTableRow> obj_shape_by_index(int32_t index) { return by_index(shape_rows, index); }
std::optional<ObjTableRow> obj_shape_by_code(int32_t code) { return by_code(shape_rows, code); }
std::optional<ObjTableRow> obj_action_by_index(int32_t index) { return by_index(action_rows, index); }
std::optional<ObjTableRow> obj_action_by_code(int32_t code) { return by_code(action_rows, code); }
std::optional<ObjTableRow> obj_cluster_by_index(int32_t index) { return by_index(cluster_rows, index); }
std::optional<ObjTableRow> obj_cluster_by_code(int32_t code) { return by_code(cluster_rows, code); }

}  // namespace vp
