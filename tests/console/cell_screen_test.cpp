#include <gtest/gtest.h>

#include "tests/support/harness.h"
