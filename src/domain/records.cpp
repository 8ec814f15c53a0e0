// The one rule that picks an account out of a party's two sets of account fields.
#include "domain/records.h"

TKonto get_konto_kth(const TPrzKth& kth)
{
    TKonto k;
    switch (kth.domyslnekonto) {
    case 0:
        k.konto_lk = kth.lk;
        k.konto_rachunek = kth.Rachunek1;
        k.konto_bank = kth.nr_banku;
        break;
    case 1:
        k.konto_lk = kth.lk2;
        k.konto_rachunek = kth.Rachunek2;
        k.konto_bank = kth.nr_banku2;
        break;
    default:
        break;
    }
    return k;
}
