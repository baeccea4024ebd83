// The ids of the menus, menu commands and dialogs that the program's code
// names: one name for each, kept with the tables that hold them
// (resources/menus/*.menu, *.acc and resources/dialogs/*.dlg). The test
// CommandIds checks every id here against those tables: an id of a table
// that exists is in it, and an id whose table is still to be written is in
// none. Control ids belong to the dialog that holds them and are named by
// its handler.
#pragma once

#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

namespace vp {

// ---- menus and key tables (resource numbers)
#define VORNPAD_MENU_IDS(X)         \
    X(accelerators_main, 9001)       \
    X(menu_status_context, 10646)    \
    X(menu_rich_context, 10657)      \
    X(menu_text_context, 10672)      \
    X(menu_point_context, 10685)     \
    X(menu_object_context, 10689)    \
    X(menu_shape_context, 10701)     \
    X(menu_link_context, 10710)      \
    X(menu_background_context, 10720) \
    X(menu_slideshow_context, 10730) \
    X(menu_main, 10737)              \
    X(menu_whats_this, 10644)

// ---- items of the menu tables
#define VORNPAD_MENU_ITEM_IDS(X)          \
    X(mid_status_respond, 10647)          \
    X(mid_status_next_message, 10648)     \
    X(mid_status_clipboard_message, 10649) \
    X(mid_status_history, 10650)          \
    X(mid_status_previous_answers, 10651) \
    X(mid_status_show_commands, 10653)    \
    X(mid_status_show_position, 10654)    \
    X(mid_status_preference, 10655)       \
    X(mid_status_whats_this, 10656)       \
    X(mid_rich_cut, 10658)                \
    X(mid_rich_copy, 10659)               \
    X(mid_rich_paste, 10660)              \
    X(mid_rich_delete, 10661)             \
    X(mid_rich_recolor, 10662)            \
    X(mid_rich_font, 10663)               \
    X(mid_rich_paragraph, 10664)          \
    X(mid_rich_find, 10665)               \
    X(mid_rich_insert, 10666)             \
    X(mid_rich_plain, 10667)              \
    X(mid_rich_bold, 10668)               \
    X(mid_rich_italic, 10669)             \
    X(mid_rich_underline, 10670)          \
    X(mid_rich_strike_out, 10671)         \
    X(mid_text_cut, 10673)                \
    X(mid_text_copy, 10674)               \
    X(mid_text_paste, 10675)              \
    X(mid_text_delete, 10676)             \
    X(mid_text_find, 10677)               \
    X(mid_text_replace, 10678)            \
    X(mid_text_insert, 10679)             \
    X(mid_text_spell_check, 10680)        \
    X(mid_hyperlink_to_object, 10681)     \
    X(mid_edit_hyperlink, 10682)          \
    X(mid_delete_hyperlink, 10683)        \
    X(mid_delete_all_hyperlinks, 10684)   \
    X(mid_point_properties, 10686)        \
    X(mid_point_recolor, 10687)           \
    X(mid_point_delete, 10688)            \
    X(mid_object_properties, 10690)       \
    X(mid_object_change_id, 10691)        \
    X(mid_object_recolor, 10692)          \
    X(mid_object_centralize, 10693)       \
    X(mid_object_connect, 10694)          \
    X(mid_object_subwindow, 10695)        \
    X(mid_object_cut, 10696)              \
    X(mid_object_copy, 10697)             \
    X(mid_object_delete, 10698)           \
    X(mid_object_bring_to_front, 10699)   \
    X(mid_object_send_behind, 10700)      \
    X(mid_shape_properties, 10702)        \
    X(mid_shape_recolor, 10703)           \
    X(mid_shape_centralize, 10704)        \
    X(mid_shape_cut, 10705)               \
    X(mid_shape_copy, 10706)              \
    X(mid_shape_delete, 10707)            \
    X(mid_shape_bring_to_front, 10708)    \
    X(mid_shape_send_behind, 10709)       \
    X(mid_link_properties, 10711)         \
    X(mid_link_change_label, 10712)       \
    X(mid_link_copy_label, 10713)         \
    X(mid_link_paste_label, 10714)        \
    X(mid_link_recolor, 10715)            \
    X(mid_link_reverse, 10716)            \
    X(mid_link_follow, 10717)             \
    X(mid_link_activate_label, 10718)     \
    X(mid_link_delete, 10719)             \
    X(mid_back_background, 10721)         \
    X(mid_back_recolor, 10722)            \
    X(mid_back_paste, 10723)              \
    X(mid_back_centralize, 10724)         \
    X(mid_back_zoom_to_fit, 10725)        \
    X(mid_back_centre_at_cursor, 10726)   \
    X(mid_back_up_level, 10727)           \
    X(mid_back_down_level, 10728)         \
    X(mid_back_clear, 10729)              \
    X(mid_slide_next, 10731)              \
    X(mid_slide_back, 10732)              \
    X(mid_slide_forward, 10733)           \
    X(mid_slide_up, 10734)                \
    X(mid_slide_down, 10735)              \
    X(mid_slide_exit, 10736)              \
    X(mid_new, 10739)                     \
    X(mid_open, 10740)                    \
    X(mid_open_hold, 10741)               \
    X(mid_reload, 10742)                  \
    X(mid_home, 10743)                    \
    X(mid_back, 10744)                    \
    X(mid_forward, 10745)                 \
    X(mid_save, 10746)                    \
    X(mid_save_as, 10747)                 \
    X(mid_print, 10748)                   \
    X(mid_print_setup, 10749)             \
    X(mid_information, 10750)             \
    X(mid_exit, 10751)                    \
    X(mid_recent_first, 10752)            \
    X(mid_recent_last, 10755)             \
    X(mid_more_files, 10756)              \
    X(mid_undo, 10758)                    \
    X(mid_redo, 10759)                    \
    X(mid_repeat, 10760)                  \
    X(mid_cut, 10761)                     \
    X(mid_copy, 10762)                    \
    X(mid_paste, 10763)                   \
    X(mid_delete, 10764)                  \
    X(mid_select_texts, 10765)            \
    X(mid_select_objects, 10766)          \
    X(mid_select_links, 10767)            \
    X(mid_select_shapes, 10768)           \
    X(mid_select_level, 10769)            \
    X(mid_find_objects, 10771)            \
    X(mid_find_links, 10772)              \
    X(mid_find_text, 10773)               \
    X(mid_find_next, 10774)               \
    X(mid_replace_text, 10775)            \
    X(mid_start_slideshow, 10777)         \
    X(mid_next_slide, 10778)              \
    X(mid_slideshow_settings, 10779)      \
    X(mid_background, 10780)              \
    X(mid_level, 10781)                   \
    X(mid_zoom, 10782)                    \
    X(mid_zoom_to_fit, 10783)             \
    X(mid_zoom_100, 10784)                \
    X(mid_snap, 10785)                    \
    X(mid_shift, 10786)                   \
    X(mid_clear, 10787)                   \
    X(mid_lock, 10788)                    \
    X(mid_refresh, 10789)                 \
    X(mid_centralize, 10790)              \
    X(mid_up_level, 10791)                \
    X(mid_down_level, 10792)              \
    X(mid_goto_level_1, 10793)            \
    X(mid_open_windows, 10795)            \
    X(mid_close_windows, 10796)           \
    X(mid_open_connected, 10797)          \
    X(mid_multi_windows, 10798)           \
    X(mid_insert, 10801)                  \
    X(mid_insert_date, 10802)             \
    X(mid_promote, 10803)                 \
    X(mid_upper_case, 10804)              \
    X(mid_lower_case, 10805)              \
    X(mid_sort, 10806)                    \
    X(mid_spell_check, 10799)             \
    X(mid_check_while_typing, 10800)      \
    X(mid_object_defaults, 10808)         \
    X(mid_insert_picture, 10809)          \
    X(mid_insert_icon, 10810)             \
    X(mid_insert_object, 10811)           \
    X(mid_same_id, 10812)                 \
    X(mid_same_object_size, 10813)        \
    X(mid_change_no_action, 10815)        \
    X(mid_change_read_only, 10816)        \
    X(mid_change_alternate_font, 10817)   \
    X(mid_change_drop_text, 10818)        \
    X(mid_cluster_settings, 10819)        \
    X(mid_sequence_settings, 10820)       \
    X(mid_sequence_shown, 10821)          \
    X(mid_resequence_marked, 10822)       \
    X(mid_distribute, 10823)              \
    X(mid_randomize, 10824)               \
    X(mid_mark_effects, 10825)            \
    X(mid_mark_causes, 10826)             \
    X(mid_warn_duplicate_id, 10827)       \
    X(mid_link_defaults, 10829)           \
    X(mid_connect_ab, 10830)              \
    X(mid_connect_ab_ac, 10831)           \
    X(mid_connect_abc, 10832)             \
    X(mid_connect_ba_ca, 10833)           \
    X(mid_same_label, 10834)              \
    X(mid_default_style, 10836)           \
    X(mid_default_curvature, 10837)       \
    X(mid_default_link_pos, 10838)        \
    X(mid_default_tilt, 10839)            \
    X(mid_default_multiline, 10840)       \
    X(mid_default_arrowheads, 10841)      \
    X(mid_warn_closed_loop, 10842)        \
    X(mid_links_hidden, 10843)            \
    X(mid_labels_hidden, 10844)           \
    X(mid_shape_defaults, 10846)          \
    X(mid_group, 10847)                   \
    X(mid_ungroup, 10848)                 \
    X(mid_same_shape_size, 10849)         \
    X(mid_same_shape_height, 10850)       \
    X(mid_same_shape_width, 10851)        \
    X(mid_gravity, 10852)                 \
    X(mid_plot_points, 10854)             \
    X(mid_points_hidden, 10855)           \
    X(mid_points_show_xy, 10856)          \
    X(mid_clear_points, 10857)            \
    X(mid_align_left, 10859)              \
    X(mid_align_center, 10860)            \
    X(mid_align_right, 10861)             \
    X(mid_align_bottom, 10864)            \
    X(mid_analyzer, 10866)                \
    X(mid_checklists, 10867)              \
    X(mid_questions, 10868)               \
    X(mid_random_words, 10869)            \
    X(mid_generator, 10870)               \
    X(mid_goal_object, 10871)             \
    X(mid_todo, 10872)                    \
    X(mid_network_session, 10873)         \
    X(mid_fonts, 10875)                   \
    X(mid_option_files, 10876)            \
    X(mid_compute, 10877)                 \
    X(mid_status_commands, 10879)         \
    X(mid_mouse_position, 10880)          \
    X(mid_preference, 10881)              \
    X(mid_network_settings, 10882)        \
    X(mid_toolbar_left, 10885)            \
    X(mid_toolbar_top, 10886)             \
    X(mid_toolbar_none, 10887)            \
    X(mid_palette_1, 10889)               \
    X(mid_six_hats, 10891)                \
    X(mid_invert, 10892)                  \
    X(mid_toolbox, 10893)                 \
    X(mid_whats_this, 10645)              \
    X(mid_statusbar, 10894)               \
    X(mid_scrollbars, 10895)              \
    X(mid_hypertext_editor, 10896)        \
    X(mid_richtext_editor, 10897)         \
    X(mid_source_editor, 10898)           \
    X(mid_dictionary_editor, 10899)       \
    X(mid_wordwrap, 10900)                \
    X(mid_toolbar_editor, 10901)          \
    X(mid_capture_window, 10903)          \
    X(mid_capture_region, 10904)          \
    X(mid_encrypt, 10905)                 \
    X(mid_recompute, 10906)               \
    X(mid_help_topics, 10908)             \
    X(mid_help_new, 10909)                \
    X(mid_help_tutorial, 10910)           \
    X(mid_help_how_to, 10911)             \
    X(mid_help_glossary, 10912)           \
    X(mid_open_web, 10915)                \
    X(mid_mail, 10916)                    \
    X(mid_about, 10917)

// ---- items of menu tables still to be written (none now)
#define VORNPAD_PENDING_MENU_ITEM_IDS(X)

// ---- dialogs (resource numbers)
#define VORNPAD_DIALOG_IDS(X)       \
    X(dlg_richtext_format, 10000)   \
    X(dlg_message_preference, 10013) \
    X(dlg_previous_answers, 10026)  \
    X(dlg_find_text, 10042)         \
    X(dlg_zoom, 10055)              \
    X(dlg_spell_check, 10074)       \
    X(dlg_cluster_settings, 10093)  \
    X(dlg_random_words, 10099)      \
    X(dlg_snap, 10109)              \
    X(dlg_object_defaults, 10118)   \
    X(dlg_clear_level, 10136)       \
    X(dlg_plot_points, 10154)       \
    X(dlg_clear_points, 10171)      \
    X(dlg_point_properties, 10178)  \
    X(dlg_encrypt, 10139)           \
    X(dlg_clone_shape, 10185)       \
    X(dlg_hidden_text, 10196)       \
    X(dlg_analyzer, 10229)          \
    X(dlg_sequence_settings, 10242) \
    X(dlg_generate_ideas, 10278)    \
    X(dlg_link_defaults, 10295)     \
    X(dlg_shape_defaults, 10301)    \
    X(dlg_insert_text, 10324)       \
    X(dlg_compute, 10335)           \
    X(dlg_shift, 10354)             \
    X(dlg_link_properties, 10367)   \
    X(dlg_toolbar_editor, 10434)    \
    X(dlg_object_properties, 10401) \
    X(dlg_file_settings, 10442)     \
    X(dlg_more_files, 10470)        \
    X(dlg_questions, 10451)         \
    X(dlg_file_info, 10472)         \
    X(dlg_checklist, 10516)         \
    X(dlg_checklist_editor, 10547)  \
    X(dlg_add_checklist, 10574)     \
    X(dlg_level, 10595)             \
    X(dlg_shape_properties, 10615)  \
    X(dlg_icon_browser, 10479)      \
    X(dlg_fonts, 10500)             \
    X(dlg_background, 10579)        \
    X(dlg_find_objects, 10265)      \
    X(dlg_find_links, 10341)        \
    X(dlg_print, 10307)             \
    X(dlg_slideshow, 10147)         \
    X(dlg_picture_browser, 10030)

// ---- dialogs whose templates are still to be written
#define VORNPAD_PENDING_DIALOG_IDS(X)

// Turns one list entry into one constant: X(mid_new, 10739) becomes inline constexpr int32_t
// mid_new = 10739. The semicolon is part of the macro, so entries follow each other without
// separators and an empty list expands to nothing. Being constexpr, the names can serve as case
// labels and in other constant expressions; being inline, each is a single object however many
// sources include the header.
#define VORNPAD_DEFINE_ID(name, id) inline constexpr int32_t name = id;
// All five lists expand into the same namespace, so a name may occur only once across menus, items
// and dialogs; a second one is a redefinition and stops the build. Two different names with the
// same number do compile, so the compiler does not guard against a repeated id. In the lists as
// they stand, the key table has 9001, the dialogs lie within 10000..10615, and the menus and their
// items within 10644..10917. An entry moved from a pending list to its regular list keeps its
// constant, since both are expanded alike.
VORNPAD_MENU_IDS(VORNPAD_DEFINE_ID)
VORNPAD_MENU_ITEM_IDS(VORNPAD_DEFINE_ID)
VORNPAD_PENDING_MENU_ITEM_IDS(VORNPAD_DEFINE_ID)
VORNPAD_DIALOG_IDS(VORNPAD_DEFINE_ID)
VORNPAD_PENDING_DIALOG_IDS(VORNPAD_DEFINE_ID)
#undef VORNPAD_DEFINE_ID

// The lists above as tables, for the test that checks them.
struct NamedId {
    // Views the string literal that the macro below makes from the identifier. A literal lives as
    // long as the program, so an entry owns nothing and can be copied freely. The text is the
    // identifier with its prefix, "mid_new" for instance, not the wording of a menu.
    std::string_view name;
    // Has no initializer of its own: NamedId{} sets it to 0 and the name to empty, which is what
    // the closing entry of the pending lists relies on, while a plain local NamedId would leave it
    // unset. The macro fills the members by position, so name must stay before id.
    int32_t id;
};
// The # operator spells the identifier as a string, so X(menu_main, 10737) becomes
// NamedId{"menu_main", 10737} followed by a comma. Name and number come from the same list entry
// that defines the constant, so the table and the constant cannot drift apart. The comma belongs
// to the macro: after the last entry C++ permits it before the closing brace, and in the pending
// lists it separates the last entry from the empty one.
#define VORNPAD_NAMED_ID(name, id) NamedId{#name, id},
// The array takes its length from the list, so a new entry needs no count changed. The list must
// hold at least one entry, because an array without a stated length cannot be initialized from
// empty braces. The order is that of the list, not of the numbers: accelerators_main (9001) comes
// first and menu_whats_this (10644) comes last, after menu_main (10737).
inline constexpr NamedId menu_ids[] = {VORNPAD_MENU_IDS(VORNPAD_NAMED_ID)};
// Search this table linearly: it is not sorted by id, as mid_spell_check (10799) stands after
// mid_sort (10806) and mid_whats_this (10645) after mid_toolbox (10893). Nor are its numbers
// without gaps: mid_recent_first is 10752 and mid_recent_last 10755, while 10753 and 10754 have no
// entry, so looking up either of them finds nothing.
inline constexpr NamedId menu_item_ids[] = {VORNPAD_MENU_ITEM_IDS(VORNPAD_NAMED_ID)};
// (ended by an empty entry, so that the list may be empty)
inline constexpr NamedId pending_menu_item_list[] = {VORNPAD_PENDING_MENU_ITEM_IDS(VORNPAD_NAMED_ID) NamedId{}};
// The view to iterate over, since it leaves out the closing entry that the array carries. With the
// list empty the array has one element and the span 1 - 1 = 0; with two ids it would have three
// and the span 2. The closing entry also keeps the subtraction from wrapping, as the array's size
// is at least 1. The span only points at the array, which has static storage, so copies of the
// span stay valid throughout the program.
inline constexpr std::span<const NamedId> pending_menu_item_ids(pending_menu_item_list,
                                                                std::size(pending_menu_item_list) - 1);
// Like the menu tables, this has no closing entry, so the whole array can be walked and std::size
// gives the true number of dialogs. It too follows the list rather than the numbers: dlg_encrypt
// (10139) stands after dlg_point_properties (10178), and the last entry is dlg_picture_browser
// (10030).
inline constexpr NamedId dialog_ids[] = {VORNPAD_DIALOG_IDS(VORNPAD_NAMED_ID)};
// No comma is written between the list and NamedId{}, because each expanded entry brings its own.
// One written here would break the build while the list is empty, as the braces would then begin
// with a comma.
inline constexpr NamedId pending_dialog_list[] = {VORNPAD_PENDING_DIALOG_IDS(VORNPAD_NAMED_ID) NamedId{}};
// Walk this span, not the array: the array's last element has an empty name and id 0, and a check
// of each id against the dialog tables would take that 0 for a real number. The length follows the
// list by itself, so adding or removing a pending dialog changes only the list.
inline constexpr std::span<const NamedId> pending_dialog_ids(pending_dialog_list, std::size(pending_dialog_list) - 1);
#undef VORNPAD_NAMED_ID

// The six items of Link > Change to default run from mid_default_style to
// mid_default_arrowheads.
constexpr bool mid_is_change_link_default(int32_t id) { return id >= mid_default_style && id <= mid_default_arrowheads; }

}  // namespace vp
