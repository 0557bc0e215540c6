// The tutorial's one-time hints as the main screen's idle events bring them up, and the tip of the
// day once a run.
#pragma once

// One idle step of the main map screen after the tutorial's start: true when the step ends there (the
// map editor's and the sandbox's hint), false when the tip may follow.
bool runHintSchedule();
// The tip of the day while no tip or hint has been shown in this run.
void showTipOnIdle();
void resetHintScheduleState();
