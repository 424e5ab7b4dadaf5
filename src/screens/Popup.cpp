#include "screens/Popup.h"

// Popup holds only the fields its windows share; the behaviour is theirs.
