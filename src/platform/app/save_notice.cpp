#include "platform/app/save_notice.h"

#include "platform/store/key_value_store.h"
#include "platform/text/label.h"
#include "platform/ui/canvas.h"

namespace rv {

SaveNotice& SaveNotice::addTo(World& world) {
    SceneObject& canvas = world.createUIObject("Save Notice");
    *canvas.transform().rect() = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    Canvas& c = canvas.addComponent<Canvas>();
    c.sortingOrder = 10000;  // above every canvas of the game
    SceneObject& text = world.createUIObject("Text");
    text.transform().setParent(&canvas.transform(), false);
    // A strip across the top of the screen, two lines so that it fits a phone held upright.
    *text.transform().rect() = {{0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {-24, 72}};
    Label& label = text.addComponent<Label>();
    label.fontSize = 24;
    label.color = Color(0.5f, 0.08f, 0.04f, 1.0f);  // dark red: it reads over sky and ground
    SaveNotice& notice = canvas.addComponent<SaveNotice>();
    notice.label_.reset(&label);
    world.keepAcrossLoads(canvas);
    return notice;
}

void SaveNotice::onFrame() {
    Label* label = label_.get();
    if (!label) return;
    if (left_ > 0) {
        left_ -= world().time().unscaledDeltaTime;
        if (left_ <= 0) label->text.clear();
        return;
    }
    if (std::string notice = world().store().takeNotice(); !notice.empty()) {
        label->text = std::move(notice);
        left_ = showFor;
    }
}

const std::string& SaveNotice::shown() const {
    static const std::string none;
    const Label* label = label_.get();
    return label ? label->text : none;
}

}  // namespace rv
