// The layer check's fixture: what its core shares.
#pragma once

int CoreHelper();
