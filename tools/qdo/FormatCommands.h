#pragma once

#include "ImportExport.h"

#include <string>
#include <vector>

// qdo convert FILE 1|2 [-o OUT].
int ConvertCommand(const std::vector<std::string>& args, const ClientFileAccess& files);
// qdo add FILE NUMBER NAME POSTAL ACCOUNT DATE [BIK], in either format.
int AddCommand(const std::vector<std::string>& args, const ClientFileAccess& files);
