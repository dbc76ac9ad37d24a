#pragma once
// Common routines: hex text, password cipher, question box, new record ids.
