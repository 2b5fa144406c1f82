package orvale.kerrow;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static orvale.kerrow.Support.assertRaises;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** Datatypes, data values and facets through the bridge. */
class DataRangeTest {
    private static final String XSD = "http://www.w3.org/2001/XMLSchema#";
    private Kerrow k;

    @BeforeEach
    void open() {
        k = new Kerrow();
    }

    @AfterEach
    void close() {
        k.close();
    }

    @Test
    void builtInDatatypes() {
        DataTypePointer literal = k.getBuiltInDataType("http://www.w3.org/2000/01/rdf-schema#Literal");
        assertEquals(1, literal.getId(), "every literal: the top data range");
        String[] map = {"string", "normalizedString", "token", "language", "Name", "NCName", "NMTOKEN", "integer",
            "nonNegativeInteger", "positiveInteger", "nonPositiveInteger", "negativeInteger", "long", "int", "short",
            "byte", "unsignedLong", "unsignedInt", "unsignedShort", "unsignedByte", "decimal", "float", "double",
            "boolean", "hexBinary", "base64Binary", "anyURI", "dateTime", "dateTimeStamp",
            "http://www.w3.org/2002/07/owl#real", "http://www.w3.org/2002/07/owl#rational",
            "http://www.w3.org/1999/02/22-rdf-syntax-ns#PlainLiteral",
            "http://www.w3.org/1999/02/22-rdf-syntax-ns#XMLLiteral"};
        for (String iri : map) {
            DataTypePointer t = k.getBuiltInDataType(iri.startsWith("http") ? iri : XSD + iri);
            assertEquals(0, t.getId(), iri);
            assertNotEquals(0, t.node, iri);
        }
        for (String bad : new String[] {XSD + "string ", XSD + "String", "string", XSD + "date", ""}) {
            assertRaises(KerrowException.class, "Unsupported datatype in getBuiltInDataType",
                         () -> k.getBuiltInDataType(bad));
        }
    }

    @Test
    void valuesOfTheDatatypeMap() {
        DataPropertyPointer d = k.getDataProperty("d");
        k.tellFunctionalDataProperty(d);
        DataTypePointer flt = k.getBuiltInDataType(XSD + "float");
        DataTypePointer decimal = k.getBuiltInDataType(XSD + "decimal");
        DataTypePointer integer = k.getBuiltInDataType(XSD + "integer");
        // +0 and -0 are two floats; 1 and 1.0 one number
        ClassPointer zeros = Support.and(k, k.getDataValue(d, k.getDataValue("0", flt)),
                                         k.getDataValue(d, k.getDataValue("-0", flt)));
        assertFalse(k.isClassSatisfiable(zeros));
        ClassPointer ones = Support.and(k, k.getDataValue(d, k.getDataValue("1", integer)),
                                        k.getDataValue(d, k.getDataValue("1.0", decimal)));
        assertTrue(k.isClassSatisfiable(ones));
        // a decimal bound narrows the integers: nothing lies in (1, 1.5]
        DataTypeExpressionPointer above1 = k.getRestrictedDataType(integer,
            k.getMinExclusiveFacet(k.getDataValue("1", integer)));
        DataTypeExpressionPointer upTo15 = k.getRestrictedDataType(above1,
            k.getMaxInclusiveFacet(k.getDataValue("1.5", decimal)));
        assertFalse(k.isClassSatisfiable(k.getDataSome(d, upTo15)));
        // a float bound does not apply to the integers
        assertRaises(KerrowException.class, "Kerrow Kernel: error during getRestrictedDataType processing: "
                     + "a float bounds <http://www.w3.org/2001/XMLSchema#integer>",
                     () -> k.getRestrictedDataType(integer, k.getMinInclusiveFacet(k.getDataValue("1", flt))));
    }

    @Test
    void dataValuesAreUnnamed() {
        DataTypePointer integer = k.getBuiltInDataType(XSD + "integer");
        DataValuePointer v1 = k.getDataValue("5", integer);
        DataValuePointer v2 = k.getDataValue("5", integer);
        assertEquals(0, v1.getId());
        assertEquals(0, v2.getId());
        assertNotEquals(v1.node, v2.node);
        DataTypeFacet f = k.getMinInclusiveFacet(v1);
        assertNotEquals(0, f.node);
        DataTypeExpressionPointer restricted = k.getRestrictedDataType(integer, f);
        assertEquals(0, restricted.getId());
        DataTypeExpressionPointer sub = k.getDataSubType("myInteger", integer);
        assertEquals(0, sub.getId());
        // a facet of another datatype cannot restrict this one
        DataTypeFacet stringFacet = k.getMaxExclusiveFacet(k.getDataValue("m", k.getBuiltInDataType(XSD + "string")));
        assertRaises(KerrowException.class, "Kerrow Kernel: error during getRestrictedDataType processing: "
                     + "a string value cannot bound <http://www.w3.org/2001/XMLSchema#integer>",
                     () -> k.getRestrictedDataType(integer, stringFacet));
        // internal checks reached from a native become exceptions, not an abort
        ClassPointer notAValue = k.getNamedClass("A");
        DataValuePointer fake = Support.retyped(notAValue, new DataValuePointer());
        KerrowException e = assertThrows(KerrowException.class, () -> k.getMinInclusiveFacet(fake));
        assertTrue(e.getMessage().startsWith("Kerrow Kernel: error during getMinInclusiveFacet processing: DataTypeCenter.cpp:")
                   && e.getMessage().contains("failed assertion"), e.getMessage());
        assertRaises(KerrowException.class, "Incorrect operand by Kerrow Kernel",
                     () -> k.getRestrictedDataType(integer, new DataTypeFacet()));
    }

    @Test
    void twoRangesOfOneDataPropertyMeetInEveryValue() {
        DataPropertyPointer a = k.getDataProperty("a");
        k.tellDataPropertyRange(a, k.getBuiltInDataType(XSD + "string"));
        k.tellDataPropertyRange(a, k.getBuiltInDataType(XSD + "integer"));
        ClassPointer hasA = k.getDataSome(a, k.getDataTop());
        // no value is both a string and an integer
        assertFalse(k.isClassSatisfiable(hasA));
        // without a value nothing is asked of it
        assertTrue(k.isClassSatisfiable(k.getDataAll(a, k.getDataTop())));
    }

    @Test
    void nonNegativeIntegersExcludeNegativeValues() {
        DataPropertyPointer age = k.getDataProperty("age");
        DataTypePointer nonNeg = k.getBuiltInDataType(XSD + "nonNegativeInteger");
        DataTypePointer integer = k.getBuiltInDataType(XSD + "integer");
        ClassPointer minusOne = k.getDataValue(age, k.getDataValue("-1", integer));
        ClassPointer three = k.getDataValue(age, k.getDataValue("3", integer));
        ClassPointer onlyNonNeg = k.getDataAll(age, nonNeg);
        ClassPointer negativeAge = Support.and(k, onlyNonNeg, minusOne);
        ClassPointer positiveAge = Support.and(k, onlyNonNeg, three);
        assertFalse(k.isClassSatisfiable(negativeAge));
        assertTrue(k.isClassSatisfiable(positiveAge));
        // 0 is the least non-negative integer
        ClassPointer zero = k.getDataValue(age, k.getDataValue("0", integer));
        assertTrue(k.isClassSatisfiable(Support.and(k, onlyNonNeg, zero)));
    }
}
