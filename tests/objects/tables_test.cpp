/*
 * Checks the fixed tables of shapes, actions and clusters. Each entry has a code and an index, its
 * place in the list, and can be looked up by either; the two numberings are independent, and a
 * lookup that finds nothing yields an empty result.
 */
#include <gtest/gtest.h>

#include "objects/object_tables.h"

namespace vp {
namespace {

TEST(ObjectTables, ListOrderDiffersFromCodeOrder) {
    const auto shapes = obj_each_shape();
    ASSERT_EQ(shapes.size(), 17u);
    EXPECT_EQ(shapes[0].name, "Box");
    EXPECT_EQ(shapes[1].name, "Bar");
    EXPECT_EQ(obj_each_action().size(), 36u);
    const auto clusters = obj_each_cluster();
    ASSERT_EQ(clusters.size(), 9u);
    EXPECT_EQ(clusters[3].name, "Star");
    for (size_t i = 0; i < shapes.size(); ++i) EXPECT_EQ(shapes[i].index, int32_t(i));
}

TEST(ObjectTables, LookupsByCodeAndIndex) {
    // Codes have gaps, so a number between valid codes may name nothing.
    EXPECT_FALSE(obj_action_by_code(2));
    EXPECT_FALSE(obj_action_by_code(13));
    EXPECT_FALSE(obj_action_by_code(28));
    EXPECT_FALSE(obj_shape_by_code(165));
    EXPECT_FALSE(obj_shape_by_code(201));
    EXPECT_EQ(obj_cluster_by_index(3)->code, 7);
    EXPECT_EQ(obj_cluster_by_code(7)->index, 3);
    EXPECT_EQ(obj_shape_by_code(169)->index, 9);
    EXPECT_EQ(obj_action_by_index(1)->code, 42);
    EXPECT_EQ(obj_action_by_code(39)->name, "Open File*");
    // With 17 shapes the last index is 16, so 17 is the first one out of range.
    EXPECT_FALSE(obj_shape_by_index(17));
}

TEST(ObjectTables, ArgumentMark) {
    int marked = 0;
    for (const auto& a : obj_each_action())
        if (obj_name_takes_argument(a.name)) ++marked;
    EXPECT_EQ(marked, 16);
    EXPECT_TRUE(obj_name_takes_argument(obj_shape_by_code(169)->name));
    // The answer depends on the name alone, and trailing dots do not count as the mark.
    EXPECT_FALSE(obj_name_takes_argument("Icon..."));
    EXPECT_FALSE(obj_name_takes_argument("Open HomeFile"));
    EXPECT_FALSE(obj_name_takes_argument("Open RichText"));
}

}  // namespace
}  // namespace vp
