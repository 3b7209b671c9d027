// PopupLoading is the base popup under its own name; this file keeps one source per popup.
#include "ui/Popup/PopupLoading.h"
