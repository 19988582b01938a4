// The application half of the layer check's fixture.
#pragma once

int AppAnswer();
