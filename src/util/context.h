// What the general library keeps while the program runs, and the start of
// the chain of contexts through which each layer of the program receives
// the state and the services it uses.
//
// Each layer declares its context as the context of the layer below plus
// its own state, and its table of services as the table below plus the
// services it calls; the program (app/program.h) is the context of the top
// layer and owns all of it. A function takes the context of its own layer
// (or only the part it needs, such as the Document); a lower layer never
// sees a higher one's context. The services are narrow interfaces, each
// declared in the folder of the lowest layer that calls it and implemented
// above; while a pointer is null, callers skip what the service would have
// done (nothing visible happens) and never pretend it was done.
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

struct UtilServices {
    ToolTipService* tool_tip = nullptr;
};

struct UtilContext {
    explicit UtilContext(UtilServices& s) : services(s) {}
    UtilContext(const UtilContext&) = delete;
    UtilContext& operator=(const UtilContext&) = delete;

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

// The table of services of a context type: the type of its services.
template <class Context>
using ServicesOf = std::remove_reference_t<decltype(std::declval<Context&>().services)>;

// A context with a table of services of its own, for code that runs one
// layer without the program above it (the tests of a layer, a benchmark):
// the table comes first, so that it exists before the context refers to it.
template <class Services>
struct ServicesTable {
    Services table;
};

template <class Context>
struct StandaloneContext : ServicesTable<ServicesOf<Context>>, Context {
    StandaloneContext() : Context(this->table) {}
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
