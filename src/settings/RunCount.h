#pragma once

class Settings;

// The batches a user has run, counted in RunCount across front ends.
namespace RunCount {

// Counts a batch that is about to start in settings (the front end saves them). The stored
// count is taken first, so batches run by another front end since this one started count too.
// Returns whether this batch clears the output folder's log: every fifth one does.
bool countBatch(Settings& settings);

} // namespace RunCount
