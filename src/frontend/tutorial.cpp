/*
 * Chooses between the tutorial panel and the car selection from one saved preference, which EndTut
 * sets to 1 before it shows the selection. Separately, CheckRating advances two saved counters.
 */
#include "frontend/tutorial.h"

#include "core/preference_keys.h"
#include "frontend/set_shown.h"
#include "platform/engine/engine.h"

namespace game {
void Tutorial::ShowSelection() {
    SetShown(selector, true);
    SetShown(carname, true);
    SetShown(cardeets, true);
}

void Tutorial::Start() {
    if (engine().prefs().GetInt(keys::kHasPlayedBefore, 0) != 1)
        SetShown(tut, true);
    else
        ShowSelection();
}

void Tutorial::EndTut() {
    SetShown(tut, false);
    engine().prefs().SetInt(keys::kHasPlayedBefore, 1);
    ShowSelection();
}

// The first counter wraps after 14: 13 becomes 14, 14 becomes 0. The second stops at 4, and the
// call that finds it there sets the done flag.
void RatingCheck::CheckRating() {
    auto& prefs = engine().prefs();
    races = prefs.GetInt(keys::kRatingReminder, 0);
    const int n = prefs.GetInt(keys::kFirstRatingReminder, 0);
    races = races > 13 ? 0 : races + 1;
    racesNew = n;
    if (prefs.GetInt(keys::kFirstRatingReminderDone, 0) == 0) {
        if (racesNew == 4)
            prefs.SetInt(keys::kFirstRatingReminderDone, 1);
        else
            ++racesNew;
    }
    prefs.SetInt(keys::kRatingReminder, races);
    prefs.SetInt(keys::kFirstRatingReminder, racesNew);
}

}  // namespace game
