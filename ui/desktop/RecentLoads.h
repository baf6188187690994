#pragma once

#include <string>
#include <vector>

class QSettings;

// The program's own list of its last loads, newest first: each the files
// of one Load, in their order, named as the file system's bytes.
using TLoadedFiles = std::vector<std::string>;

constexpr int kRecentLoads = 10;

std::vector<TLoadedFiles> RecentLoads(const QSettings& settings);

// Puts the load first; the same files loaded before move up instead of
// showing twice, and the oldest beyond the tenth go.
void RememberLoad(QSettings& settings, const TLoadedFiles& files);
