// The English texts of the company's financing, its managers and founding: the split notice, the
// scenario rule that announces it, the default company names and the managers' names and profiles.
#include "datakit/texts.h"

namespace kit {

// Returns one table, built on the first call and shared afterwards, with rows grouped by subject
// and so out of number order: 1269 comes before 166. Two blocks are regular and should stay so.
// The forty default company names fill 1321 to 1360 without a gap, so the tenth is 1321 + 9 =
// 1330, "Blue Ridge Railway". The forty managers fill 1456 to 1535 in pairs, the even number a
// name and the odd number after it the profile: the fifth manager is 1456 + 2 * 4 = 1464, "Bertram
// Stone", with the profile at 1465.
const std::vector<KitText>& companyTexts() {
    // The marks %1 to %3 stand for values put in later, so their meaning must stay as the notes on
    // the rows give it: with "Midland Railway" and 2, text 169 reads "Midland Railway splits its
    // stock 2 for 1." In the profiles a percent sign follows its figure and is plain text. Those
    // figures are typed by hand and nothing here works them out from a manager's effects, so a
    // changed effect needs its profile reworded. Long profiles are neighbouring literals that the
    // compiler joins without adding anything, so the space at the end of a piece must be kept and
    // no comma may come between the pieces.
    static const std::vector<KitText> texts = {
        // A stock split (%1 the company, %2 the factor), its news headline and the scenario rule.
        {169, "%1 splits its stock %2 for 1."},
        {524, "STOCK SPLIT!"},
        {1269, "Announce stock splits"},
        // A computer company's first plan (%1 its chairman, %2 the company), a new station (%1 the
        // company, %2 the city) and a new link (%1 the company, %2 and %3 the cities).
        {166, "%1 starts building %2."},
        {239, "%1 has built a station in %2."},
        {240, "%1 has linked %2 and %3."},
        // Default company names, taken in turn.
        {1321, "Northern Valley Railroad"},
        {1322, "Great Western Line"},
        {1323, "Eastern Star Railway"},
        {1324, "Atlantic and Pacific Rail"},
        {1325, "Silver River Railroad"},
        {1326, "Highland Express"},
        {1327, "Union Iron Road"},
        {1328, "Coastal Lines"},
        {1329, "Prairie Central"},
        {1330, "Blue Ridge Railway"},
        {1331, "Lakeshore and Southern"},
        {1332, "Golden Gate Railroad"},
        {1333, "Midland Railway"},
        {1334, "Summit Pass Line"},
        {1335, "Red Rock Railroad"},
        {1336, "Capital City Rail"},
        {1337, "Harbour and Inland"},
        {1338, "Timberline Railway"},
        {1339, "Great Plains Railroad"},
        {1340, "Riverside Rail Company"},
        {1341, "Ironhorse Transit"},
        {1342, "Crescent Valley Line"},
        {1343, "Pioneer Railroad"},
        {1344, "Evergreen Railway"},
        {1345, "Granite State Rail"},
        {1346, "Southern Cross Line"},
        {1347, "Canyon Railroad"},
        {1348, "Maple Leaf Railway"},
        {1349, "Twin Rivers Railroad"},
        {1350, "Frontier Line"},
        {1351, "Continental Rail"},
        {1352, "Bayside Railway"},
        {1353, "Old Dominion Railroad"},
        {1354, "Copper Hills Line"},
        {1355, "Westward Railroad"},
        {1356, "Heartland Rail Company"},
        {1357, "Thunder Bay Railway"},
        {1358, "Stonebridge Line"},
        {1359, "Sunrise Railroad"},
        {1360, "Kingsway Railway"},
        // Managers: name, then profile.
        {1456, "Edmund Hargreave"},
        {1457, "Strengths: cuts station and building prices by 10%; raises the credit rating by 1 point; "
               "raises goodwill by 10%. Weaknesses: raises engine prices by 12%."},
        {1458, "Polly Tinker"},
        {1459, "Strengths: cuts overhead by 10%."},
        {1460, "Sir Aldous Vane"},
        {1461, "Strengths: raises passenger and general cargo payments by 10%; raises train reliability by "
               "50%. Weaknesses: raises overhead by 25%; raises engine upkeep by 5%."},
        {1462, "Martha Quill"},
        {1463, "Strengths: cuts electrification costs by 40%; cuts earthworks costs by 20%; cuts track "
               "prices by 5%."},
        {1464, "Bertram Stone"},
        {1465, "Strengths: cuts bridge and water crossing costs by 40%; cuts earthworks costs by 50%; raises "
               "the acceleration of one kind of engine by 10%."},
        {1466, "Clara Whitlow"},
        {1467, "Strengths: cuts engine prices by 20%; cuts overhead by 5%; raises payments for special "
               "freight by 40%; cuts track prices by 5%."},
        {1468, "Horace Grimsby"},
        {1469, "Strengths: cuts track prices by 40%; cuts overhead by 25%. Weaknesses: cuts train "
               "reliability by 5%."},
        {1470, "Ada Fenwick"},
        {1471, "Strengths: raises passenger and general cargo payments by 10%."},
        {1472, "Silas Marsh"},
        {1473, "Strengths: cuts track prices by 15%; cuts overhead by 30%."},
        {1474, "Cornelius Drake"},
        {1475, "Strengths: cuts track prices by 40%; cuts bridge and water crossing costs by 20%."},
        {1476, "Eleanor Fairbanks"},
        {1477, "Strengths: raises loading and unloading speed by 20%; raises delivery payments by 5%."},
        {1478, "Jasper Holt"},
        {1479, "Strengths: raises passenger and general cargo payments by 15%. Weaknesses: raises car upkeep "
               "by 10%."},
        {1480, "Winifred Crane"},
        {1481, "Strengths: raises payments for bulk goods by 50%; cuts track prices by 10%."},
        {1482, "Otis Bellamy"},
        {1483, "Strengths: cuts engine prices by 25%; raises passenger and general cargo payments by 5%."},
        {1484, "Rosalind Pike"},
        {1485, "Strengths: cuts station and building prices by 10%; raises the station owner's bonus by 5%. "
               "Weaknesses: raises overhead by 20%."},
        {1486, "Tobias Wren"},
        {1487, "Strengths: raises goodwill by 20%."},
        {1488, "Hattie Lowell"},
        {1489, "Strengths: raises train speed by 10%; cuts engine prices by 15%. Weaknesses: raises engine "
               "upkeep by 15%."},
        {1490, "Gideon Ash"},
        {1491,
         "Strengths: raises goodwill by 15%. Weaknesses: cuts the value of the company's shares by 15%."},
        {1492, "Mabel Corrigan"},
        {1493, "Strengths: cuts track prices by 15%; cuts earthworks costs by 20%; cuts running costs of "
               "another kind of engine by 10%. Weaknesses: raises station and building prices by 10%."},
        {1494, "Ambrose Kettle"},
        {1495, "Strengths: raises train reliability by 30%; raises passenger and general cargo payments by "
               "5%. Weaknesses: raises car upkeep by 5%."},
        {1496, "Lydia Thorne"},
        {1497, "Strengths: cuts station and building prices by 20%; raises loading and unloading speed by "
               "20%. Weaknesses: raises track prices by 15%."},
        {1498, "Rupert Ashdown"},
        {1499, "Strengths: cuts train running costs by 25%."},
        {1500, "Iris Penrose"},
        {1501,
         "Strengths: cuts track prices by 15%. Weaknesses: cuts the value of the company's shares by 10%."},
        {1502, "Nathaniel Cobb"},
        {1503, "Strengths: raises train reliability by 10%; raises passenger and general cargo payments by "
               "10%. Weaknesses: raises overhead by 40%."},
        {1504, "Josephine Hale"},
        {1505, "Strengths: cuts bridge and water crossing costs by 30%; raises payments for a third kind of "
               "cargo by 30%; cuts station and building prices by 15%."},
        {1506, "Barnaby Lott"},
        {1507, "Strengths: cuts the price and upkeep of a second kind of engine by 30%. Weaknesses: cuts the "
               "value of the company's shares by 10%."},
        {1508, "Evangeline Rook"},
        {1509, "Strengths: cuts overhead by 15%; raises payments for a second kind of cargo by 10%."},
        {1510, "Ulysses Bramble"},
        {1511, "Strengths: raises the trains' guard against robbers by 50%; raises the station owner's bonus "
               "by 5%; raises passenger and general cargo payments by 5%."},
        {1512, "Nell Dorsey"},
        {1513, "Strengths: cuts car upkeep by 10%."},
        {1514, "Percival Oakes"},
        {1515, "Strengths: raises train speed by 10%."},
        {1516, "Agatha Finch"},
        {1517, "Strengths: raises the speed of one kind of engine by 10%; raises acceleration by 10%. "
               "Weaknesses: raises track upkeep by 10%."},
        {1518, "Wilbur Tate"},
        {1519, "Strengths: cuts the price and upkeep of one kind of engine by 15%."},
        {1520, "Henrietta Moss"},
        {1521,
         "Strengths: cuts running costs of one kind of engine by 40%. Weaknesses: cuts train speed by 5%."},
        {1522, "Lionel Carver"},
        {1523, "Strengths: raises the speed of one kind of engine by 5%; cuts engine upkeep by 10%. "
               "Weaknesses: raises overhead by 20%."},
        {1524, "Dorothea Blake"},
        {1525, "Strengths: cuts overhead by 10%; raises goodwill by 10%."},
        {1526, "Maximilian Graves"},
        {1527, "Strengths: raises passenger and general cargo payments by 25%; raises the station owner's "
               "bonus by 5%. Weaknesses: raises car upkeep by 20%."},
        {1528, "Prudence Hayward"},
        {1529, "Strengths: raises the pulling power of one kind of engine by 10%; cuts train running costs "
               "by 10%."},
        {1530, "Cyrus Lamb"},
        {1531, "Strengths: cuts the price and upkeep of a third kind of engine by 30%."},
        {1532, "Beatrice Sterling"},
        {1533, "Strengths: cuts track prices by 25%; cuts track upkeep by 10%."},
        {1534, "Felix Rudd"},
        {1535, "Strengths: cuts running costs of one kind of engine by 20%; cuts train running costs by 5%. "
               "Weaknesses: raises engine upkeep by 15%."},
    };
    // A reference to the static table, which stays valid for callers that keep it or the text
    // pointers in its rows until the program ends.
    return texts;
}

} // namespace kit
