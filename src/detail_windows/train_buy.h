// The modal train buy window: the engines the company may buy, in order of their introduction, and
// the commands that buy a new train (25) or put a new engine on a train (32).
#pragma once
#include <cstdint>
#include <vector>

struct Train;

// The engines' pictures of the list's rows: "side11_8.imb" in the shared image cache.
constexpr int32_t kEnginePicturesImage = 8;

// Opens the window for a new train (train null; the new train takes the route of routeSource, 0 = the
// detail screen's current train) or for a new engine on the train. 1 when a command was sent.
int32_t drawEnginePicture(Train* train, uint32_t routeSource);

// The engine types offered to the company, in list order: year of introduction, then index.
std::vector<int32_t> offeredEngineTypes(uint32_t company);
// What the company pays for the engine (the effect factors of its kind and of all engines).
double enginePrice(int32_t engineType, uint32_t company);
// The main screen's buy button: true when a train was bought; its state is the bought engine's kind.
bool runTrainPurchase(int32_t* state);

class Window;
struct TrainBuyState {
    // The engine kind of the last engine bought on this machine (0 steam, 1 diesel, 2 electric).
    int32_t lastBoughtEngineKind = 0;
    // The engine under the list's selection while the window is open (-1 none), and the window itself.
    int32_t selectedEngine = -1;
    Window* window = nullptr;
    int32_t chosenEngine = -1;
};
extern TrainBuyState g_trainBuy;
Window* trainBuyWindow();
// The information panel's car class (5 to 100), moved by buttons 131 and 132.
int32_t trainBuyCarClass();

void resetTrainBuyState();
