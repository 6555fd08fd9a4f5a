#include "base/key_delivery.h"

namespace gt::keys {

bool refused(const KeyDelivery& d) {
    if (d.asked == 0) return false;
    if (d.injected < d.asked) return true;
    return d.ownIntegrity >= 0 && d.targetIntegrity > d.ownIntegrity;
}

bool RefusalNotice::tell(const KeyDelivery& d) { return refused(d) && told_.insert(d.target).second; }

}  // namespace gt::keys
