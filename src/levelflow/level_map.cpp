/*
 * Shows the levels as a grid of buttons on a panel that is switched on and off. The first opening
 * makes the buttons from the template, and each opening then colours them from the saved scores,
 * so progress made since the last one shows up. A click goes to the button's own Open, which hands
 * its build index to the newest level loader. Build and Refresh share no list of buttons: both
 * work on the children of the grid.
 */
#include "levelflow/level_map.h"

#include "levelflow/level_loader.h"
#include "levelflow/level_progress.h"
#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/text/label.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_layout.h"

LevelMapButton::LevelMapButton() {
    exposeMethod("Open", [this] { Open(); });
}

void LevelMapButton::Open() {
    // Asks the save again, since the button's colour and interactable state date from the map's
    // last refresh.
    if (!LevelProgress::IsOpen(world(), buildIndex)) return;
    if (LevelLoader* loader = LevelLoader::Instance())
        loader->LoadSpecificLevel(buildIndex);
    else
        rv::Log::warning(displayName() + ": no LevelLoader to load level " +
                         std::to_string(buildIndex) + " with");
}

LevelMap::LevelMap() {
    exposeMethod("Open", [this] { Open(false); });
    exposeMethod("Close", [this] { Close(); });
}

void LevelMap::onFirstFrame() {
    if (!IsOpen()) return;
    // Authored open or not, the map waits closed until it is asked for.
    if (rv::Transform* panel = transform().child(0)) panel->object().setActive(false);
}

bool LevelMap::IsOpen() const {
    const rv::Transform* panel = transform().child(0);
    return panel && panel->object().activeSelf();
}

void LevelMap::Open(bool finishedAll) {
    if (rv::Transform* panel = transform().child(0)) panel->object().setActive(true);
    // Building has to come before the refresh, which finds the buttons by walking the grid and
    // would have nothing to colour on the first opening.
    if (!_built) Build();
    Refresh();
    if (rv::Label* n = note.get()) n->text = finishedAll ? finishedText : "";
}

void LevelMap::Close() {
    if (rv::Transform* panel = transform().child(0)) panel->object().setActive(false);
}

void LevelMap::Build() {
    // Set before the checks, so a missing grid or template is reported once and later openings do
    // not try again.
    _built = true;
    rv::Transform* row = grid.get();
    if (!row || !buttonTemplate) {
        rv::Log::warning(displayName() + " has no grid or button template: the map stays empty");
        return;
    }
    rv::Assets& assets = rv::Assets::of(world());
    const int first = LevelProgress::FirstLevel(), last = LevelProgress::LastLevel(world());
    const int count = last - first + 1;
    const int cols = columns > 0 ? columns : 1;
    // Rounds up, so a partly filled last row still counts: 8 levels in 3 columns give (8 + 2) / 3
    // = 3 rows.
    const int rows = (count + cols - 1) / cols;
    for (int level = first; level <= last; ++level) {
        rv::SceneObject* made = assets.instantiate(*buttonTemplate, row);
        if (!made) continue;
        const int k = level - first, c = k % cols, r = k / cols;
        // Centred on the grid: the first row on top.
        const int inRow = r == rows - 1 ? count - r * cols : cols;
        // With 8 levels in 3 columns, 170 apart, the last row holds 8 - 2 * 3 = 2 buttons, at x =
        // -85 and 85, while a full row has -170, 0 and 170. The rows lie at y = 170, 0 and -170.
        if (rv::RectLayout* layout = made->transform().rect())
            layout->anchoredPosition = {(static_cast<float>(c) - 0.5f * (inRow - 1)) * spacing.x,
                                        (0.5f * (rows - 1) - static_cast<float>(r)) * spacing.y};
        if (auto* b = made->getComponent<LevelMapButton>()) b->buildIndex = level;
        // Points the click at this copy, whose LevelMapButton has just been given the level.
        if (auto* button = made->getComponent<rv::Button>()) button->target.reset(made);
        if (rv::Transform* number = made->transform().find("Number"))
            if (auto* label = number->object().getComponent<rv::Label>())
                label->text = std::to_string(LevelProgress::Number(level));
    }
}

LevelMapButton* LevelMap::ButtonOf(int buildIndex) const {
    const rv::Transform* row = grid.get();
    if (!row) return nullptr;
    for (int i = 0; i < row->childCount(); ++i)
        if (auto* b = row->child(i)->object().getComponent<LevelMapButton>())
            if (b->buildIndex == buildIndex) return b;
    return nullptr;
}

void LevelMap::Refresh() {
    rv::Transform* row = grid.get();
    if (!row) return;
    for (int i = 0; i < row->childCount(); ++i) {
        rv::SceneObject& o = row->child(i)->object();
        auto* b = o.getComponent<LevelMapButton>();
        if (!b) continue;
        const bool open = LevelProgress::IsOpen(world(), b->buildIndex);
        const int best = LevelProgress::Best(world(), b->buildIndex);
        if (auto* image = o.getComponent<rv::Image>())
            image->color = open ? openColor : lockedColor;
        if (auto* button = o.getComponent<rv::Button>()) button->interactable = open;
        if (rv::Transform* stars = o.transform().find("Stars"))
            for (int s = 0; s < stars->childCount(); ++s)
                if (auto* star = stars->child(s)->object().getComponent<rv::Image>())
                    star->color = s < best ? starOn : starOff;
    }
}
