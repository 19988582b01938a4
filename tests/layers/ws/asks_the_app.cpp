// A window-system file that reaches into the application twice, by include
// and by call: the layer check must name both edges.
#include "app_answer.h"

int AskTheApp() { return AppAnswer(); }
