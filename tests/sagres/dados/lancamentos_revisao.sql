-- April and May of entity 1 with their monthly balances. April has one
-- entry only, a transfer between the entity's cash accounts that nets to
-- zero: the month has entries but none with movement. May has no entry.
-- Loaded after lancamentos_tipos.sql, whose chart it uses.

INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (4, 1, '111110100', 'F', 1400.00, 250.00, 250.00, 1400.00);
INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, ISF, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL) VALUES (5, 1, '111110100', 'F', 1400.00, 0, 0, 1400.00);

INSERT INTO CONDIA_TCE (SEQUENCIA, SEQ_SAGRES, DATAE, IE, UG, BALCO, DEBIT, CREDI, DISCRI) VALUES (4010, 401, '2023-04-12', 4, 1, '111110100', 250.00, 0, 'TRANSFERÊNCIA ENTRE CONTAS DO CAIXA');
INSERT INTO CONDIA_TCE (SEQUENCIA, SEQ_SAGRES, DATAE, IE, UG, BALCO, DEBIT, CREDI, DISCRI) VALUES (4011, 401, '2023-04-12', 4, 1, '111110100', 0, 250.00, 'TRANSFERÊNCIA ENTRE CONTAS DO CAIXA');

COMMIT;
