/*
 * Defines the reporter interface's virtual destructor out of line.
 */
#include "reporter.h"

StoreReporter::~StoreReporter() = default;
