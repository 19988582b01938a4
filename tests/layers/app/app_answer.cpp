/*
 * Supplies the definition that makes asks_the_app.cpp's call a link edge.
 */
#include "app_answer.h"

int AppAnswer() { return 42; }
