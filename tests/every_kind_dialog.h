// A dialog with a control of every kind, for the tests of the dialog service
// and of the dialog registry.
#pragma once

#include <vector>

#include "platform/dialogs.h"

namespace vp::test {

// A template with a control of every kind.
inline const char* const every_kind_text = R"(# every kind
dialog 20000 "Every \"Kind\""
flags modal
control 100 group   "Box"      at 0 0 span 1 2
control 101 checkbox "Check"   at 0 0 in 100
control 102 radio   "One"      at 1 0 in 100
control 103 radio   "Two"      at 1 1 in 100
control 104 edit    ""         at 1 0
control 105 edit    ""         at 1 1
control 106 edit    ""         at 2 0
control 107 listbox ""         at 3 0 items "x" "y" "z"
control 108 droplist ""        at 3 1
control 109 combo   ""         at 4 0
control 110 static  "Label"    at 4 1
control 111 multilistbox ""    at 5 0
control 1   button  "&O K"     default
control 2   button  "&Cancel"
)";

inline std::vector<DialogField> every_kind_fields() {
    return {
        field::checkbox(101, true),
        field::radiobuttongroup(102, 103, 103),
        field::editstr(104, "caf\xE9"),
        field::editint(105, -42),
        field::editreal(106, 2.5),
        field::listbox(107, {"a", "b", "c"}, {1}),
        field::listbutton(108, {"p", "q"}, 1),
        field::listedit(109, {"1", "2"}, "typed"),
        field::statictext(110, "Shown"),
        field::listbox(111, {"m", "n", "o"}, {0, 2}),
    };
}

inline Dialog* make_every_kind(DialogHandler handler = {}) {
    return new Dialog(nullptr, parse_dialog_template(every_kind_text, 20000), every_kind_fields(), std::move(handler),
                      false);
}

}  // namespace vp::test
