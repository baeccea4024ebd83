// What the general library keeps while the program runs, and the root of
// the contexts through which each layer of the program receives the state
// and the services it uses.
//
// Each library declares its context as the contexts of the libraries whose
// state it reads plus its own state, and its table of services as those
// libraries' tables plus the services it calls. Every such base is virtual,
// so that the contexts form a graph in which each state exists once however
// many paths lead to it. The program (app/program.h) derives from the
// contexts of the top libraries and owns all of it, with one table of
// services. A function takes the context of its own library (or only the
// part it needs, such as the Document); a library never sees the context of
// one it does not use. The services are narrow interfaces, each declared in
// the folder of the lowest library that calls it and implemented above.
// The program fills every slot when it is made (its main window's start
// checks that none is left empty), and a layer's tests fill the slots they
// do not fill themselves with stand-ins, so callers call through a slot
// without testing it. The slots of the main window and of the view are
// filled only while these stand: their callers that may run without them
// test the slot and then skip what the service would have done.
#pragma once

#include <QObject>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/message_box.h"
#include "util/registry.h"
#include "util/state.h"

namespace vp {

class ToolTipService;  // util/tool_tip.h

// A table of services lists its slots in one macro, VP_SLOTS_<LIBRARY>(X),
// with X(Type, name) for each slot: the table declares its slots with
// VP_DECLARE_SLOT and visits them with VP_EACH_SLOT. each_slot(f) calls
// f(name, slot) for every slot of the table and of the tables below it,
// bases first (a slot reached through two bases is visited twice).
#define VP_DECLARE_SLOT(Type, name) Type* name = nullptr;
#define VP_VISIT_SLOT(Type, name) f(#name, name);
#define VP_EACH_SLOT(visits) \
    template <class F> \
    void each_slot(F&& f) { \
        visits \
    } \
    template <class F> \
    void each_slot(F&& f) const { \
        visits \
    }

// A library's table declares its own slots (its list VP_SLOTS_<LIBRARY>)
// with VP_OWN_SLOTS, naming the visits of its bases' slots that come first.
#define VP_OWN_SLOTS(list, base_visits) \
    list(VP_DECLARE_SLOT) \
    VP_EACH_SLOT(base_visits list(VP_VISIT_SLOT))

// A library's context holds its table of services, bound when the context
// is made from the table of the complete context (bind_services, below).
#define VP_BOUND_SERVICES(Context, Services) \
    Context() : services(bind_services<Services>(*this)) {} \
    Services& services;

#define VP_SLOTS_UTIL(X) X(ToolTipService, tool_tip)

// The root of the tables: every table of services derives from it, and
// each context finds its own table from it (bind_services).
struct UtilServices {
    virtual ~UtilServices() = default;
    VP_SLOTS_UTIL(VP_DECLARE_SLOT)
    VP_EACH_SLOT(VP_SLOTS_UTIL(VP_VISIT_SLOT))
};

// The context every other context derives from, virtually. It alone is
// made with the table of services: by the complete context, the program or
// a StandaloneContext, before every other context, each of which then binds
// its own table from it. A layer's context is abstract (complete_context),
// so that it is never made without the table.
struct UtilContext {
    explicit UtilContext(UtilServices& s) : services(s) {}
    UtilContext(const UtilContext&) = delete;
    UtilContext& operator=(const UtilContext&) = delete;
    virtual ~UtilContext() = default;
    // Overridden by the complete contexts alone.
    virtual void complete_context() = 0;

    UtilState util;
    // The per-user folder in which the program keeps its files.
    std::string program_dir;
    // The folder of the files shipped with the program, read where the
    // program directory has no copy of its own; empty when there is none.
    std::string shipped_dir;
    // The global registry: marks, open windows and dialogs, the last command.
    Registry registry;
    // The presenter of the message boxes; null: the Qt boxes.
    std::unique_ptr<MessageBoxes> message_boxes;
    // The owner of the reports that wait for the event loop: they go with
    // the program that made them and never reach the next one's boxes.
    QObject report_owner;
    UtilServices& services;
};

// The running context: the general library's routines that take no context
// (the error report, the mailbox, the random generator, the registry
// readers) use it. util_context raises std::logic_error when none runs.
UtilContext& util_context();
bool util_has_context();

// Makes a context the running one for the scope's life: the routines above
// and the message boxes use it. The one running before is running again when
// the scope ends.
class UtilContextScope {
public:
    explicit UtilContextScope(UtilContext& c);
    ~UtilContextScope();
    UtilContextScope(const UtilContextScope&) = delete;
    UtilContextScope& operator=(const UtilContextScope&) = delete;

private:
    UtilContext* previous_;
    std::unique_ptr<MessageBoxes>* previous_boxes_;
};

// A layer's table of services, found from the table the complete context
// was made with (which holds every table of the layers it contains). The
// complete context makes its UtilContext first, so it is there when a
// layer's context binds to it.
template <class Services>
Services& bind_services(UtilContext& root) {
    return dynamic_cast<Services&>(root.services);
}

// The table of services of a context type: the type of its services.
template <class Context>
using ServicesOf = std::remove_reference_t<decltype(std::declval<Context&>().services)>;

// The table of services a complete context owns. It is the first of the
// complete context's virtual bases, so that it is made before every context
// binds to it.
template <class Services>
struct ServicesTable {
    Services table;
};

// A context with a table of services of its own, for code that runs one
// layer without the program above it (the tests of a layer, a benchmark).
template <class Context>
struct StandaloneContext final : virtual ServicesTable<ServicesOf<Context>>, Context {
    StandaloneContext() : UtilContext(this->table) {}
    void complete_context() override {}
};

// A standalone context that is the running one for its life.
template <class Context>
class RunningContext {
public:
    RunningContext() : running_(context_) {}
    Context& get() { return context_; }

private:
    StandaloneContext<Context> context_;
    UtilContextScope running_;
};

}  // namespace vp
