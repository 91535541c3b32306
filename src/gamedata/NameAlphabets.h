#pragma once
// The name alphabets, call signs and race relations read at start-up ("data//alphabets//Alphabets.xml").
// For now nothing is read.
#include <string>

void loadAlphabetsAndRaceRelations(const std::string& path);
