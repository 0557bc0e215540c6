// The shareholders' vote on handing a company's control to a challenger: the proposal and each human
// vote travel as game commands (36 and 37), so every machine counts the same ballot; computer holders
// and the public shares vote by chance from the shared stream. The ballot record and its operations are
// declared with the record (world/records/economy.h).
#pragma once
#include <cstdint>
#include <string>

struct Company;
struct Player;

constexpr int32_t kVoteQuestionText = 165; // %1 proposer, %2 company, %3 chairman, %4 holding, %5
                                           // company, %6 share of the company, %7 proposer
constexpr int32_t kVoteCarriedText = 26;
constexpr int32_t kVoteFailedText = 28;
constexpr int32_t kVoteForText = 63;
constexpr int32_t kVoteAgainstText = 64;
constexpr int32_t kVotePublicText = 19;
constexpr int32_t kVoteNoChairmanText = 531;
constexpr int32_t kVoteTooSoonText = 364;
// A failed proposal bars its proposer for a year of game minutes.
constexpr uint32_t kVoteBarMinutes = 483840;

// Fills and submits command 36 for the player's proposal on the company (the company book's button).
void proposeShareholderVote(uint32_t company, uint32_t player);
// Why the player may not call a vote on the company: 0 when he may, kVoteTooSoonText within a year of
// his last failed proposal, -1 when the company or he is out of play, he already chairs it or the
// scenario allows no votes (its take-over rule). The company book asks it before offering the vote, and
// every machine again when command 36 runs.
int32_t shareholderVoteRefusal(uint32_t company, uint32_t player);
// A player leaving the game: every ballot still waiting for his vote counts him no and is evaluated.
void countDepartedVoter(const Player* player);
// A player's holding of the company (0 when the company has no slot), and his place on a ballot (his
// position in the player table, -1 from 32 on).
int32_t ballotHolding(const Player* player, const Company* company);
int32_t ballotPlace(const Player* player);
// The announcement of a counted ballot on the company: the headline text, then the yes side and the no
// side, each the holders with a positive holding who voted so (vote per player place), the public
// shares and the side's total.
std::string ballotReport(int32_t headline, const uint8_t* vote, const Company* company, int32_t publicShares,
                         int32_t publicYes, int64_t yes);
