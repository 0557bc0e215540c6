// Until its window lands, the purchase proposal opens nothing.
#include "detail_windows/company_pages.h"

void openCompanyProposalWindow(uint32_t) {}
