// The kit's English texts: the one table every text number of default2.lng comes from.
#pragma once
#include <vector>

namespace kit {

class Output;

struct KitText {
    int number;
    const char* text; // Latin-1; "\n" is written as the file's backslash-n escape
};
// The kit's texts in number order.
const std::vector<KitText>& englishTexts();
// A text as one table gives it: the table is its source file, or the layout its control belongs to.
struct GivenText {
    KitText text;
    const char* table;
};
// Every text as the tables below and the layout catalog give them, before they are put in order.
std::vector<GivenText> givenTexts();
// Writes "default2.lng" from the texts given; a number given more than once fails the output, naming
// the tables that give it.
void writeEnglishTexts(Output& out, const std::vector<GivenText>& given);
// The texts of companies' financing, managers and founding (texts_company.cpp), merged into the above.
const std::vector<KitText>& companyTexts();
// Chairmen, territory rights and the year end (texts_players.cpp), merged likewise.
const std::vector<KitText>& playerTexts();
// The texts of scenario events (texts_events.cpp), merged into the above.
const std::vector<KitText>& eventTexts();
// The texts of train commands, status and incidents (texts_trains.cpp), merged into the above.
const std::vector<KitText>& trainTexts();
// The message box, tips, hints and screen keys (texts_screens.cpp), merged likewise.
const std::vector<KitText>& screenTexts();
// The main map screen's texts (texts_screens.cpp), merged likewise.
const std::vector<KitText>& mainScreenTexts();
// The game set-up screen's texts (texts_setup.cpp), merged likewise.
const std::vector<KitText>& setupTexts();
// The company book's and the effects' texts (texts_book.cpp), merged likewise.
const std::vector<KitText>& bookTexts();
// The station screens' texts (texts_stations.cpp), merged likewise.
const std::vector<KitText>& stationTexts();
// The chairmen's screens' and the found-company window's texts (texts_players_screens.cpp), merged likewise.
const std::vector<KitText>& playerScreenTexts();
// The stock screen's and the purchase proposals' texts (texts_stock.cpp), merged likewise.
const std::vector<KitText>& stockTexts();
// The scenario settings window's texts (texts_scenario.cpp), merged likewise.
const std::vector<KitText>& scenarioTexts();
// The map editor's city settings window and territory settings box (texts_city.cpp).
const std::vector<KitText>& cityEditorTexts();
// The options window's, video window's, credits' and campaign screen's texts (texts_periphery.cpp).
const std::vector<KitText>& peripheryTexts();
// The event editor's texts (texts_event_editor.cpp), merged likewise.
const std::vector<KitText>& eventEditorTexts();
// The information pop-ups' texts (texts_info_popups.cpp), merged likewise.
const std::vector<KitText>& infoPopupTexts();
// The campaign screen's texts and its scenarios' titles and choices (texts_campaign.cpp).
const std::vector<KitText>& campaignTexts();

// The company book's overview, statement and territory pages and the company list (texts_company_pages.cpp),
// merged likewise.
const std::vector<KitText>& companyPageTexts();

// The map editor's undo and redo and its picture import (texts_editor.cpp), merged likewise.
const std::vector<KitText>& editorTexts();
// A scenario's end, the year-end book and the high-score table (texts_year_end.cpp), merged likewise.
const std::vector<KitText>& yearEndTexts();
// The developer commands' refusals (texts_developer.cpp), merged likewise.
const std::vector<KitText>& developerTexts();
} // namespace kit
