#pragma once

namespace ks {

class TypeRegistry;

/// Registers every script of the game; each folder lists its own.
void registerGameScripts(TypeRegistry& r);

void registerParkingScripts(TypeRegistry& r);
void registerRouteScripts(TypeRegistry& r);
void registerRecordScripts(TypeRegistry& r);
void registerMenuScripts(TypeRegistry& r);
void registerSelectionScripts(TypeRegistry& r);
void registerAdScripts(TypeRegistry& r);
void registerCosmeticScripts(TypeRegistry& r);
void registerAidScripts(TypeRegistry& r);

}  // namespace ks
