/*
 * Writes the runner's status changes and moments into the trace, and reads such lines back as one
 * outcome per level visit. RunnerTrace subscribes to both events for its lifetime and writes each
 * as it arrives; LevelOutcomes works on the lines alone, with no engine. The two halves agree only
 * through key names and status texts, so a word changed in one must change in the other.
 */
#include "apps/showcase/runner_trace.h"

#include <cmath>

#include "runner/game_manager_script.h"
#include "runner/runner_moments.h"

namespace vornik::showcase {

std::string StatusName(runner::GameStatus status) {
    for (const auto& named : EnumNames(status)) {
        if (named.value == status) {
            return std::string(named.name);
        }
    }
    // A value without a listed name is written as its number, still a string, so LevelOutcomes can
    // read it.
    return std::to_string(static_cast<int>(status));
}

RunnerTrace::RunnerTrace(engine::Engine& engine, host::Trace& trace)
    : _engine(engine), _trace(trace) {
    _status = runner::GameManagerScript::OnChangeGameStatus(_engine).Subscribe(
        [this](runner::GameStatus status) { WriteStatus(status); });
    _moments = runner::RunnerMoments::OnMoment(_engine).Subscribe(
        [this](const runner::RunnerMoment& moment) { WriteMoment(moment); });
}

// Both callbacks hold this, so they are removed before the object goes; the engine must still be
// alive here.
RunnerTrace::~RunnerTrace() {
    runner::GameManagerScript::OnChangeGameStatus(_engine).Unsubscribe(_status);
    runner::RunnerMoments::OnMoment(_engine).Unsubscribe(_moments);
}

void RunnerTrace::WriteStatus(runner::GameStatus status) {
    nlohmann::ordered_json details;
    details["status"] = StatusName(status);
    details["scene"] = _engine.ActiveScene().name();
    _trace.Write("status", details);
}

// z is rounded as a double: a float 151.2 widens to about 151.199997, times 100 rounds to 15120,
// and is written as 151.2. LevelOutcomes prints that number unchanged.
void RunnerTrace::WriteMoment(const runner::RunnerMoment& moment) {
    nlohmann::ordered_json details;
    details["moment"] = std::string(moment.kind);
    // Two decimals are all a reader needs, and keep the line stable across builds.
    details["z"] = std::round(static_cast<double>(moment.z) * 100.0) / 100.0;
    details["scene"] = _engine.ActiveScene().name();
    _trace.Write("moment", details);
}

std::vector<std::string> LevelOutcomes(const std::vector<nlohmann::ordered_json>& lines) {
    struct Visit {
        std::string scene;
        std::string status;   // the last one set; empty while none
        std::string death;    // where the runner died, as the trace gave it
        bool runner = false;  // set a status or had a moment
    };
    std::vector<Visit> visits;
    // A key that is missing or not a string reads as empty, so a line without an event is skipped
    // below.
    const auto text = [](const nlohmann::ordered_json& line, const char* key) {
        const auto found = line.find(key);
        return found != line.end() && found->is_string() ? found->get<std::string>()
                                                         : std::string();
    };
    for (const nlohmann::ordered_json& line : lines) {
        const std::string event = text(line, "event");
        // Each scene line opens a new visit, so a level loaded again after a death gets a second
        // entry.
        if (event == "scene") {
            visits.push_back(Visit{text(line, "name"), {}, {}, false});
            continue;
        }
        if (event != "status" && event != "moment") {
            continue;
        }
        // Status or moment lines ahead of the first scene line get a visit named by their own
        // scene.
        if (visits.empty()) {
            visits.push_back(Visit{text(line, "scene"), {}, {}, false});
        }
        Visit& visit = visits.back();
        visit.runner = true;
        if (event == "status") {
            visit.status = text(line, "status");
        } else if (text(line, "moment") == "death" && line.contains("z")) {
            visit.death = line["z"].dump();
        }
    }
    std::vector<std::string> outcomes;
    for (const Visit& visit : visits) {
        if (!visit.runner) {
            continue;
        }
        std::string outcome = visit.scene + " ";
        if (visit.status == "win") {
            outcome += "won";
        } else if (visit.status == "fail") {
            outcome += "failed";
            if (!visit.death.empty()) {
                outcome += " (death at z " + visit.death + ")";
            }
        } else if (visit.status == "playing") {
            outcome += "left during the run";
        } else {
            // Reached with "pause" as the last status, and by a visit that had moments but no
            // status.
            outcome += "left before the run";
        }
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

}  // namespace vornik::showcase
