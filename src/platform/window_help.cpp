#include "platform/window_help.h"

#include <QVariant>
#include <QWidget>

namespace vp {

namespace {

constexpr const char* topic_property = "vornpad_help_topic";

}  // namespace

void help_set_window_topic(QWidget* widget, int32_t topic) { widget->setProperty(topic_property, topic); }

int32_t help_window_topic(const QWidget* widget) {
    // Within the widget's own window: a message box over a text window is
    // not the text window.
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QVariant topic = w->property(topic_property);
        if (topic.isValid()) return topic.toInt();
    }
    return 0;
}

}  // namespace vp
