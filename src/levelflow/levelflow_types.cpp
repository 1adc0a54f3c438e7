/*
 * Tells the type registry about the level flow: its components, one record and one asset type,
 * each under a text name and most with a list of fields. A field pairs a name with a pointer to
 * the member, and the two are spelled alike throughout. The compiler checks the pointer but not
 * the text, so renaming a member in C++ leaves its registered name as it was. Members that a class
 * works out while running are left off the lists.
 */
#include "levelflow/levelflow_types.h"

#include "analytics/analytics_types.h"
#include "levelflow/drag_hint.h"
#include "levelflow/hand_ui.h"
#include "levelflow/level_complete_ui.h"
#include "levelflow/level_loader.h"
#include "levelflow/level_map.h"
#include "levelflow/level_number.h"
#include "levelflow/loader.h"
#include "levelflow/loading_bar.h"
#include "levelflow/loading_screen.h"
#include "levelflow/mute_button.h"
#include "levelflow/themes.h"
#include "levelflow/themes_handler.h"
#include "levelflow/ui_manager.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/reflection.h"
#include "platform/scene/type_names.h"
#include "platform/text/label.h"
#include "platform/ui/image.h"

void RegisterLevelFlowTypes(rv::TypeRegistry& registry) {
    Analytics::RegisterAnalyticsTypes(registry);
    // No fields, because the loader fills its public members itself: the counter comes from the
    // store on creation, the analytics component is looked up on the first frame in a level, and
    // the report flags start false.
    registry.component<LevelLoader>("LevelLoader");
    registry.component<LoadingScreen>("LoadingScreen")
        .field("levelLoadDelay", &LoadingScreen::levelLoadDelay);
    // On buttons made by the map this value is overwritten with the level each one stands for.
    registry.component<LevelMapButton>("LevelMapButton")
        .field("buildIndex", &LevelMapButton::buildIndex);
    // Without both buttonTemplate and grid the map builds no buttons. A columns value of 0 or less
    // is treated as 1.
    registry.component<LevelMap>("LevelMap")
        .field("buttonTemplate", &LevelMap::buttonTemplate)
        .field("grid", &LevelMap::grid)
        .field("columns", &LevelMap::columns)
        .field("spacing", &LevelMap::spacing)
        .field("note", &LevelMap::note)
        .field("finishedText", &LevelMap::finishedText)
        .field("openColor", &LevelMap::openColor)
        .field("lockedColor", &LevelMap::lockedColor)
        .field("starOn", &LevelMap::starOn)
        .field("starOff", &LevelMap::starOff);
    registry.component<DragHint>("DragHint")
        .field("from", &DragHint::from)
        .field("to", &DragHint::to)
        .field("delay", &DragHint::delay)
        .field("duration", &DragHint::duration)
        .field("pause", &DragHint::pause);
    // The number is appended directly, so the space between them belongs to the prefix: "Level "
    // and 3 give "Level 3".
    registry.component<LevelNumber>("LevelNumber").field("prefix", &LevelNumber::prefix);
    registry.component<UIManager>("UIManager")
        .field("levelCompleteUI", &UIManager::levelCompleteUI)
        .field("levelMap", &UIManager::levelMap)
        .field("lostPour", &UIManager::lostPour)
        .field("stoppedText", &UIManager::stoppedText)
        .field("goneText", &UIManager::goneText)
        .field("retryButton", &UIManager::retryButton);
    // The panel and its CanvasGroup are not fields; the component finds them itself, as its first
    // child and on its own object. The number of words sets the highest score that changes the
    // title, so a longer scale needs more words as well as more star images. The star colours
    // share their names with those of LevelMap but are separate values.
    registry.component<LevelCompleteUI>("LevelCompleteUI")
        .field("duration", &LevelCompleteUI::duration)
        .field("stars", &LevelCompleteUI::stars)
        .field("starOn", &LevelCompleteUI::starOn)
        .field("starOff", &LevelCompleteUI::starOff)
        .field("title", &LevelCompleteUI::title)
        .field("subtitle", &LevelCompleteUI::subtitle)
        .field("words", &LevelCompleteUI::words);
    // Only the ring group is a field; the two rings are private references and have no name here.
    registry.component<Hand_UI>("Hand_UI")
        .field("hand", &Hand_UI::hand)
        .field("circle", &Hand_UI::circle)
        .field("clickRotationDuration", &Hand_UI::clickRotationDuration)
        .field("releaseScale", &Hand_UI::releaseScale)
        .field("tap", &Hand_UI::tap)
        .field("release", &Hand_UI::release);
    registry.record<Themes>("Themes")
        .field("bgTexture", &Themes::bgTexture)
        .field("bgColor", &Themes::bgColor)
        .field("groundColor", &Themes::groundColor)
        .field("groundEmissionColor", &Themes::groundEmissionColor);
    registry.asset<ThemesSO>("ThemesSO").field("themes", &ThemesSO::themes);
    registry.component<ThemesHandler>("ThemesHandler")
        .field("themes", &ThemesHandler::themes)
        .field("bgImage", &ThemesHandler::bgImage)
        .field("groundMaterial", &ThemesHandler::groundMaterial)
        .field("groundMesh", &ThemesHandler::groundMesh)
        .field("randomTheme", &ThemesHandler::randomTheme)
        .field("index", &ThemesHandler::index);
    registry.component<LoadingBar>("LoadingBar")
        .field("fill", &LoadingBar::fill)
        .field("loadingScreen", &LoadingBar::loadingScreen);
    registry.component<MuteButton>("MuteButton")
        .field("icon", &MuteButton::icon)
        .field("soundOn", &MuteButton::soundOn)
        .field("soundOff", &MuteButton::soundOff);
    // Made by code only, never placed in a scene: a readable name for the log is enough.
    rv::registerTypeName(typeid(Loader::LoadingRunner), "LoadingRunner");
}
