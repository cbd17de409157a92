/* Declares one function without an include guard; repeated inclusion only redeclares it, which C++
   allows. */
int low();
