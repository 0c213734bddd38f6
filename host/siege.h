// Who besieges a fort and how hard: the besiegers wear its defence down with
// their siege strength, the holders mend it with their repair strength.
#pragma once
#include <cstdint>

enum { AB_SIEGEBONUS = 125, AB_CASTLEDEF = 215 };

int32_t siegeunitstr(int32_t unr);    // what one unit adds to a siege, times ten
int32_t desiegeunitstr(int32_t unr);  // what one unit adds to the repairs, times ten
// The owner's units in the province whose commander (or squad leader) has
// no map order, summed and divided by ten.
int32_t siegestr(int32_t lnr);
// The fort owner's units there, but commanders with a map order, summed and
// divided by ten.
int32_t desiegestr(int32_t lnr);
// The besieger role of every besieged fort passes to an ally there with one
// and a half times the besieger's strength.
void host_changesieger();
