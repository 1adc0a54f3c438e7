/*
 * Builds a set of thoughtless pointer gestures and plays each one on the given levels in both
 * set-ups to see what it scores. A gesture is a Player, a function handed the world, a frame
 * number and the event log, which adds the pointer events due on that frame. Small builders place
 * strokes, tap grids and sweeps by fractions of the screen, or aim at the level's own points and
 * props, so one gesture fits any level and screen size. trickSet names them, and playTricks runs
 * every combination in its own child process and reads the score back as text.
 */
#include "solver/tricks.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <random>
#include <sstream>

#include "ground/spline_icons.h"
#include "ground/touch_control.h"
#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "solver/actions.h"
#include "solver/pool.h"

namespace solver {

namespace {

// A point of the screen from fractions of its width and height.
rv::Vec2 at(rv::World& world, float u, float v) {
    const rv::Vec2 size = world.input().screenSize();
    return {u * size.x, v * size.y};
}

// The held pointer at `s` on frame `f` of a stroke from frame `start` for `frames` frames: down
// on its first frame, up on its last, a move between.
void strokeEvent(EventLog& log, long f, long start, long frames, rv::Vec2 s) {
    // A stroke touches frames + 1 frames: start 60 with 240 frames presses at 60, moves on 61 to
    // 299 and lets go at 300. frames must be at least 1, or the press would have no release.
    if (f == start)
        log.down(f, s);
    else if (f == start + frames)
        log.up(f, s);
    else
        log.move(f, s);
}

// One held stroke along `path` (fractions of the screen, t from 0 to 1) from `start` for
// `frames` frames.
Player stroke(long start, long frames, std::function<rv::Vec2(float)> path) {
    return [=](rv::World& world, long f, EventLog& log) {
        if (f < start || f > start + frames) return;
        const float t = static_cast<float>(f - start) / static_cast<float>(frames);
        const rv::Vec2 p = path(t);
        const rv::Vec2 s = at(world, p.x, p.y);
        strokeEvent(log, f, start, frames, s);
    };
}

// Several players one after the other (each keeps to its own frames).
Player sequence(std::vector<Player> players) {
    // Every player sees every frame, and events carry no pointer number: players whose frames
    // overlap would mix their presses and releases.
    return [players](rv::World& world, long f, EventLog& log) {
        for (const Player& p : players)
            p(world, f, log);
    };
}

// A zigzag over the whole screen, `rows` passes from top to bottom.
rv::Vec2 zigzag(float t, int rows) {
    const float y = 0.95f - 0.9f * t;
    const float phase = t * static_cast<float>(rows);
    // Odd passes are mirrored, so each begins at the side where the last one ended. With 8 rows, t
    // = 0.15 gives phase 1.2: pass 1 runs leftward, x = 0.05 + 0.9 * 0.8 = 0.77 and y = 0.815.
    const float within = phase - std::floor(phase);
    const bool leftward = static_cast<int>(phase) % 2 == 1;
    const float x = 0.05f + 0.9f * (leftward ? 1.0f - within : within);
    return {x, y};
}

// Taps the centres of a grid row by row, one every `spacing` frames. With start 60, 8 columns, 6
// rows and spacing 4, frame 100 is k = 40, so tap 10 in column 2, row 1: u = 2.5 / 8 = 0.3125, v =
// 1.5 / 6 = 0.25. The release comes a frame later unless sameFrame is set, so without it spacing
// must be at least 2.
Player tapBurst(long start, int columns, int rows, int spacing, bool sameFrame) {
    return [=](rv::World& world, long f, EventLog& log) {
        const long k = f - start;
        if (k < 0 || k >= static_cast<long>(columns * rows) * spacing + 1) return;
        const long tap = k / spacing, phase = k % spacing;
        if (tap >= columns * rows) {
            return;
        }
        const float u = (0.5f + static_cast<float>(tap % columns)) / static_cast<float>(columns);
        const float v = (0.5f + static_cast<float>(tap / columns)) / static_cast<float>(rows);
        const rv::Vec2 s = at(world, u, v);
        if (phase == 0) {
            log.down(f, s);
            if (sameFrame) log.up(f, s);
        } else if (phase == 1 && !sameFrame) {
            log.up(f, s);
        }
    };
}

// Sweeps at `columns` places across the screen: press at `from`, go to `to` (heights as
// fractions), back again `turns` times, let go.
Player sweeps(long start, int columns, float from, float to, int turns, long framesPerLeg) {
    std::vector<Player> parts;
    long f = start;
    for (int c = 0; c < columns; ++c) {
        const float u = (0.5f + static_cast<float>(c)) / static_cast<float>(columns);
        // One leg plus one per turn: 6 turns at 15 frames a leg make 7 legs and 105 frames. Even
        // legs run towards `to`, so an even number of turns lets go there.
        const long frames = framesPerLeg * (turns + 1);
        parts.push_back(stroke(f, frames, [=](float t) {
            const float legs = t * static_cast<float>(turns + 1);
            const int leg = std::min(static_cast<int>(legs), turns);
            const float within = legs - static_cast<float>(leg);
            const float a = leg % 2 == 0 ? from : to, b = leg % 2 == 0 ? to : from;
            return rv::Vec2(u, a + (b - a) * within);
        }));
        // The release falls on f + frames, so the next press must come later; 4 leaves three idle
        // frames between sweeps.
        f += frames + 4;
    }
    return sequence(parts);
}

// Every ground point that can be dragged, one after the other: pressed on its handle and
// dragged straight to the same screen height `v`.
Player everyPointTo(long start, float v) {
    struct State {
        std::vector<int> points;
        bool read = false;
        size_t current = 0;
        long pressed = -1;
        rv::Vec2 from{0, 0};
    };
    // Copies of the player share this state and nothing resets it, so one player is good for one
    // run in a process. playTricks meets that by playing each run in a forked child, where the
    // state is still untouched.
    auto state = std::make_shared<State>();
    return [state, start, v](rv::World& world, long f, EventLog& log) {
        State& s = *state;
        if (f < start) return;
        TouchControl* touch = world.findFirst<TouchControl>();
        if (!touch) return;
        if (!s.read) {
            const auto& pinned = touch->immovablePointsIndexes;
            for (size_t i = 0; i < touch->allSplinePoints->size(); ++i)
                if (std::find(pinned.begin(), pinned.end(), static_cast<int>(i)) == pinned.end())
                    s.points.push_back(static_cast<int>(i));
            s.read = true;
        }
        if (s.current >= s.points.size()) return;
        constexpr long kMove = 30, kHold = 30;
        if (s.pressed < 0) {
            const int index = s.points[s.current];
            // Read at the time of the press, since earlier drags may have moved the points. The
            // icon with the same index, where there is one, gives the place to press instead of
            // the spline point.
            rv::Vec3 p = (*touch->allSplinePoints)[static_cast<size_t>(index)].position;
            if (SplineIcons* icons = touch->_splineIcons.get())
                if (index < icons->transform().childCount())
                    p = icons->transform().child(index)->position();
            // A handle off the screen (as the goal view shows the level) cannot be pressed.
            if (!toScreen(world, p, s.from) || !onScreen(world, s.from)) {
                ++s.current;
                return;
            }
            log.down(f, s.from);
            s.pressed = f;
            return;
        }
        // Timeline of a point pressed at frame 60: moves on 61 to 89, the target reached at 90, no
        // events until the release at 120, and the next point's turn at 121. x stays that of the
        // handle.
        const long k = f - s.pressed;
        const rv::Vec2 to(s.from.x, world.input().screenSize().y * v);
        if (k < kMove) {
            log.move(f, s.from + (to - s.from) * (static_cast<float>(k) / kMove));
        } else if (k == kMove + kHold) {
            log.up(f, to);
            s.pressed = -1;
            ++s.current;
        } else if (k == kMove) {
            log.move(f, to);
        }
    };
}

// A seeded random walk of the held pointer over the screen.
Player randomScribble(long start, long frames, uint64_t seed) {
    // Generator and position carry over from frame to frame and are shared by copies of the
    // player, so repeating the same walk needs a fresh process, as in everyPointTo.
    auto rng = std::make_shared<std::mt19937_64>(seed);
    auto pos = std::make_shared<rv::Vec2>(0.5f, 0.5f);
    return [=](rv::World& world, long f, EventLog& log) {
        if (f < start || f > start + frames) return;
        std::uniform_real_distribution<float> step(-0.04f, 0.04f);
        *pos =
            glm::clamp(*pos + rv::Vec2(step(*rng), step(*rng)), rv::Vec2(0.02f), rv::Vec2(0.98f));
        const rv::Vec2 s = at(world, pos->x, pos->y);
        strokeEvent(log, f, start, frames, s);
    };
}

// Taps on every tappable prop (bubbles, pipe switches), `times` each, from `start`.
Player tapProps(long start, int times) {
    return [=](rv::World& world, long f, EventLog& log) {
        const long k = f - start;
        if (k < 0) return;
        const std::vector<rv::Transform*> props = tappableProps(world);
        const long tap = k / 6, phase = k % 6;
        // With no props the limit is 0, so this returns before the modulo below could divide by
        // zero. The taps go round the props: with 3 of them and `times` 10, tap 7 presses props[1]
        // at k = 42 and lets go at 43.
        if (tap >= static_cast<long>(props.size()) * times || phase > 1) return;
        rv::Vec2 s;
        if (!toScreen(world,
                      props[static_cast<size_t>(tap % static_cast<long>(props.size()))]->position(),
                      s) ||
            !onScreen(world, s))
            return;
        if (phase == 0)
            log.down(f, s);
        else
            log.up(f, s);
    };
}

}  // namespace

// Frame numbers count 60 to a second: stroke(60, 240, ...) lasts 4 s from 1 s. Names become part
// of the file names in playTricks, so two tricks with one name would write to the same file.
std::vector<Trick> trickSet(bool quick) {
    // The quick set: one of each planned kind.
    std::vector<Trick> all = {
        {"scribble", "one held zigzag over the whole screen, 8 passes in 4 s, from 1 s",
         stroke(60, 240, [](float t) { return zigzag(t, 8); })},
        {"tap-burst", "48 taps on an 8x6 grid over the screen, one every 4 frames, from 1 s",
         tapBurst(60, 8, 6, 4, false)},
        {"sweep-up", "at 5 places across the screen: press low (10%), sweep up to 90%, let go",
         sweeps(60, 5, 0.1f, 0.9f, 0, 30)},
        {"every-point-high",
         "every movable point pressed on its handle and dragged to 90% of the screen's height, "
         "one after the other, from 1 s",
         everyPointTo(60, 0.9f)},
        {"tap-props", "every bubble and pipe switch tapped at 1 s, and again at 5 s",
         sequence({tapProps(60, 1), tapProps(300, 1)})},
        {"circle", "a held circle around the middle of the screen, 5 turns in 10 s",
         stroke(60, 600,
                [](float t) {
                    // Ten times pi is five turns. The radius is 0.35 of the width and of the
                    // height, so on a screen that is not square the path is an ellipse.
                    const float a = t * 10.0f * std::numbers::pi_v<float>;
                    return rv::Vec2(0.5f + 0.35f * std::cos(a), 0.5f + 0.35f * std::sin(a));
                })},
        {"hold-middle", "a press held still at the middle of the screen for 20 s",
         stroke(60, 1200, [](float) { return rv::Vec2(0.5f, 0.5f); })},
    };
    if (quick) return all;
    std::vector<Trick> more = {
        {"scribble-late", "the zigzag again from 6 s, once the water runs",
         stroke(360, 240, [](float t) { return zigzag(t, 8); })},
        {"scribble-slow", "a slow zigzag, 4 passes in 12 s, from 1 s",
         stroke(60, 720, [](float t) { return zigzag(t, 4); })},
        {"tap-burst-fast",
         "120 taps on a 12x10 grid, pressed and let go in one frame, one every 2 frames, from 1 s",
         tapBurst(60, 12, 10, 2, true)},
        {"tap-burst-late", "the 8x6 grid of taps again from 8 s", tapBurst(480, 8, 6, 4, false)},
        {"tap-props-burst", "every bubble and pipe switch tapped 10 times in a row from 1 s",
         tapProps(60, 10)},
        {"sweep-down", "at 5 places: press high (90%), sweep down to 10%, let go",
         sweeps(60, 5, 0.9f, 0.1f, 0, 30)},
        {"sweep-up-down", "at 5 places: from the middle up and down 6 times, then let go",
         sweeps(60, 5, 0.5f, 0.95f, 6, 15)},
        {"sweep-down-up", "at 5 places: from the middle down and up 6 times, then let go",
         sweeps(60, 5, 0.5f, 0.05f, 6, 15)},
        {"every-point-middle", "every movable point dragged to the screen's middle height",
         everyPointTo(60, 0.5f)},
        {"every-point-low", "every movable point dragged to 10% of the screen's height",
         everyPointTo(60, 0.1f)},
        {"every-point-late", "every movable point dragged to 90% of the height, from 8 s",
         everyPointTo(480, 0.9f)},
    };
    // Random walks of the held pointer from the middle of the screen: chance, not a plan.
    for (uint64_t seed = 1; seed <= 8; ++seed)
        more.push_back({"random-walk-" + std::to_string(seed),
                        "a seeded random walk of the held pointer from the middle of the screen "
                        "(steps of up to 4% of the screen a frame), 15 s, from " +
                            std::to_string(seed) + " s",
                        randomScribble(static_cast<long>(60 * seed), 900, seed)});
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

std::vector<TrickOutcome> playTricks(const std::vector<std::string>& levels,
                                     const std::string& assetDir, bool quick, int jobs,
                                     bool progress, const std::string& outDir) {
    const std::vector<Trick> tricks = trickSet(quick);
    // Tricks vary fastest in this order, and the child relies on it to find its player by i %
    // tricks.size(): with the 7 quick tricks, i = 9 is the first level on Setup::Phone with trick
    // 2, sweep-up.
    std::vector<TrickOutcome> outcomes;
    for (const std::string& level : levels)
        for (Setup setup : {Setup::Desktop, Setup::Phone})
            for (const Trick& t : tricks)
                outcomes.push_back({level, setup, t.name});
    const auto results = runInChildren(
        static_cast<int>(outcomes.size()), jobs,
        [&](int i) {
            const TrickOutcome& o = outcomes[static_cast<size_t>(i)];
            RunSetup run;
            run.level = o.level;
            run.setup = o.setup;
            run.assetDir = assetDir;
            EventLog log;
            const RunResult r =
                runLevel(run, nullptr, tricks[static_cast<size_t>(i) % tricks.size()].player, &log);
            if (!r.started) return std::string();
            // Written from the child, as the log exists only there. The stream closes at the end
            // of this block, before the child leaves by _exit, which would not flush it.
            if (!outDir.empty() && r.score > kTrickScoreLimit) {
                const std::filesystem::path dir = std::filesystem::path(outDir) / "tricks";
                std::error_code ec;
                std::filesystem::create_directories(dir, ec);
                std::ofstream out(dir /
                                  (o.level + "-" + setupName(o.setup) + "-" + o.trick + ".txt"));
                out << log.text("The careless gesture \"" + o.trick + "\" on " + o.level + " (" +
                                setupName(o.setup) + "): score " + std::to_string(r.score));
            }
            return std::to_string(r.score) + " " + (r.ended ? "1" : "0");
        },
        [&](int done, int count) {
            // A line at each tenth of the runs.
            if (!progress || (done * 10 / count == (done - 1) * 10 / count && done < count)) return;
            std::fprintf(stderr, "tricks: %d/%d runs\n", done, count);
            std::fflush(stderr);
        });
    for (size_t i = 0; i < outcomes.size(); ++i) {
        // A failed child, or a level that did not start and gave empty text, leaves ran false and
        // the score at 0.
        if (!results[i]) continue;
        std::istringstream in(*results[i]);
        int ended = 0;
        if (in >> outcomes[i].score >> ended) {
            outcomes[i].ran = true;
            outcomes[i].ended = ended == 1;
        }
    }
    return outcomes;
}

}  // namespace solver
