// Resource identifiers shared by the .rc script and the code.
#pragma once

#define GT_IDI_APP 1
