#pragma once
// Gives the game data the facts of the ship data's hull records: installs the HullDirectory resolver that
// reads the "ShipHulls" registry. Called once by the application's initialisation; the facts it hands out
// are kept here, one record per hull id, refreshed from the hull on every lookup.
void installShipHullDirectory();
