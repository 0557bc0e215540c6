// The English texts of train commands, run settings, halt reasons, status and incidents.
#include "datakit/texts.h"

namespace kit {

const std::vector<KitText>& trainTexts() {
    static const std::vector<KitText> texts = {
        {23, "The scenario does not allow this."},
        // The train information: an unnamed train (%1 its number), heading for (%1 station, %2 speed).
        {200, "Train %1"},
        {203, "%1 mph"},
        {205, "Expected revenue: %1"},
        {235, "Heading for %1 at %2"},
        {236, "No route"},
        {237, "New this year"},
        {238, "Age (years): %1"},
        // The second line of a train's row in the trains list, under its run setting.
        {185, "Click to change"},
        {356, "Are you sure?"},
        // Run settings 0, 2, 3 and 1.
        {1109, "Stopped"},
        {1110, "Normal priority"},
        {1111, "High priority"},
        {1112, "Low priority"},
        // Halt reasons 0 to 9.
        {1169, "Running"},
        {1170, "Blocked"},
        {1171, "Unloading"},
        {1172, "Loading"},
        {1173, "Waiting for a full load"},
        {1174, "Stopped"},
        {1175, "Changing cars"},
        {1176, "No stops"},
        {1177, "Waiting"},
        {1178, "At customs"},
        // Incidents: %1 the train's number among its owner's trains, %2 a reward's name: the robber
        // wanted.
        {2222, "Train %1 has broken down!"},
        {2223, "Train %1 has crashed!"},
        // A yes/no question about one of the player's trains: yes centres the map on the train chosen.
        {2900, "One of your trains needs your attention. Show it on the map?"},
        // Under the picture of an engine that has just come on sale.
        {409, "A new engine is available!"},
        {2224, "Train %1 was robbed! A reward is offered for %2."},
        {2225, "Train %1 was robbed!"},
        {2226, "The train robbers were caught, and the reward for %1 has been claimed."},
        {2227, "The train robbers were caught by the railway's own guards."},
        {2228, "TRAIN ROBBERS CAUGHT"},
        // Status after a train's name.
        {2229, "Crashed"},
        {2230, "Robbed"},
        {2231, "Broken down"},
        {2232, "No overhead wire"},
        {2233, "No route"},
        {2234, "Out of water"},
        {2235, "Needs servicing"},
        {2236, "Out of fuel"},
        // A player's action refused: asked for confirmation, then plain.
        {2237, "This train has crashed; it can't be changed."},
        {2238, "This train has broken down; it can't be changed until it is repaired."},
        {2239, "This train has been robbed; it can't be changed until it runs again."},
        {2240, "This train has crashed."},
        {2241, "This train has broken down."},
        {2242, "This train has been robbed."},
        {2688, "At %1"},
        {2701, "Running result since the last arrival: %1"},
        {2702, "Incident risk: %1"},
        {3411, "Risk of incident: %1"},
        // The train windows: the buy window's refusals, the screens' empty cases, the train row's
        // buttons (caption, then help) and its figure columns.
        {54, "Lifetime"},
        {139, "Total"},
        {336, "There is no company to show."},
        {348, "Your company has no stations."},
        {349, "Your company has no trains."},
        {352, "You need at least two stations before you can buy a train."},
        {353, "Your company cannot afford this engine."},
        {354, "Your company has no cash to buy a train."},
        {355, "No engine is available yet."},
        {427, "DELETE"},
        {428, "Delete this train"},
        {429, "REPLACE"},
        {430, "Replace this train's engine"},
        {431, ">"},
        {432, "<"},
        {984, "Revenue"},
        {985, "Upkeep"},
        {986, "Car upkeep"},
        {987, "Running cost"},
        // The route and car editing of the train screen.
        {138, "%1 car"},
        {140, "Cars for this stop"},
        {141, "Cars added:"},
        {142, "Click a car to add it"},
        {143, "Other cars"},
        {422, "REMOVE"},
        {423, "Remove this stop from the route"},
        {424, "This is the next stop"},
        {425, "Make this the next stop"},
        {426, "On its way"},
        {1114, "Leave at once"},
        {1115, "Wait until half the cars are loaded"},
        {1116, "Wait until all cars are loaded"},
        {2313, "Not on the map yet"},
        {2314, "The train already has a caboose."},
        {2315, "The train already has a dining car."},
        {2868, "The scenario does not allow changing the routes."},
        {2869, "The scenario does not allow changing when trains leave."},
        {2913, "A train takes at most six cars."},
        // The stop's loading option, four letters at most to fit the 34 x 19 zone under its picture:
        // loads taken off and on as usual; cargo this station does not take put down for another
        // train (a transfer); everything put down; loads the next consist still wants kept aboard.
        {3305, "AUTO"},
        {3306, "XFER"},
        {3307, "DROP"},
        {3308, "KEEP"},
        {3348, " (mixed)"},
        {3349, "A waypoint has no cars to pick up."},
    };
    return texts;
}

} // namespace kit
